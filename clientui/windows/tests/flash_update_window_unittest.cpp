// The Flash-update window: its three states, the bar and its text, and the buttons
// that reach the client.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "api/language.h"
#include "recording_delegates.h"
#include "testutil/test_pump.h"
#include "window_driver.h"
#include "wintrel/wintrel.h"

namespace client_ui_test {
namespace {

// Loads the text of a UI string id in the current language.
std::wstring UiText(UINT id) {
  wchar_t text[client_ui::kUiStringChars];
  client_ui::LoadUiString(id, text);
  return text;
}

// Yields a panel's name only when exactly one of the three is shown, so a test that expects one
// panel also fails when several show.
const wchar_t* ShownPanel(HWND window) {
  const wchar_t* shown = L"none";
  int count = 0;
  for (const wchar_t* panel :
       {L"ui_content_progress", L"ui_content_succeed", L"ui_content_failure"}) {
    if (IsShown(window, panel)) {
      shown = panel;
      ++count;
    }
  }
  return count == 1 ? shown : L"several";
}

TEST(FlashUpdateWindowTest, EachUpdateReportShowsItsPanelBarAndText) {
  struct Case {
    int percent;
    bool failed;
    const wchar_t* panel;
    int bar;
    const wchar_t* bar_text;
    UINT content_id;
  };
  // The bar is clamped to 0..100: -7 gives 0 and 150 gives 100. A value of 100 or more switches to
  // the succeed panel, but a failure always shows the failure panel, even at 250.
  const Case cases[] = {
      {40, false, L"ui_content_progress", 40, L"40%", 151},
      {99, false, L"ui_content_progress", 99, L"99%", 151},
      {100, false, L"ui_content_succeed", 100, L"100%", 152},
      {150, false, L"ui_content_succeed", 100, L"100%", 152},
      {40, true, L"ui_content_failure", 40, L"40%", 153},
      {-7, false, L"ui_content_progress", 0, L"0%", 151},
      {250, true, L"ui_content_failure", 100, L"100%", 153},
  };
  RecordingFlashUpdate delegate;
  auto flash = CreateFlashUpdateDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  // Before Show there is no handle yet.
  EXPECT_FALSE(flash->IsValid());
  ASSERT_EQ(0, flash->Show(nullptr, true, false));
  HWND window = delegate.created_window;
  ASSERT_TRUE(window);
  // A new window starts on the progress panel at 0%.
  EXPECT_STREQ(L"ui_content_progress", ShownPanel(window));
  EXPECT_EQ(L"0%", TextOf(window, L"ui_progress"));
  EXPECT_EQ(UiText(150), TextOf(window, L"ui_lbl_caption"));
  EXPECT_EQ(UiText(151), TextOf(window, L"ui_text_content"));
  auto* bar = static_cast<DuiLib::CProgressUI*>(ControlOf(window, L"ui_progress"));
  ASSERT_TRUE(bar);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + (c.failed ? " failed" : ""));
    // A report returns 0 while the window object exists.
    EXPECT_EQ(0, flash->SetUpdateProgress(c.percent, c.failed));
    EXPECT_STREQ(c.panel, ShownPanel(window));
    EXPECT_EQ(c.bar, bar->GetValue());
    EXPECT_EQ(c.bar_text, TextOf(window, L"ui_progress"));
    // Guards against an empty string comparing equal to an empty control.
    EXPECT_FALSE(UiText(c.content_id).empty());
    EXPECT_EQ(UiText(c.content_id), TextOf(window, L"ui_text_content"));
  }
}

TEST(FlashUpdateWindowTest, ButtonsOfEachPanelReachTheClient) {
  struct Case {
    int percent;
    bool failed;
    const wchar_t* button;
    const char* call;
  };
  // Each case first reports the state whose panel holds the button. Two different buttons lead to
  // the same client call.
  const Case cases[] = {
      {10, false, L"ui_btn_goto_flash", "goto_flash"},
      {100, false, L"ui_btn_flash_refresh", "refresh"},
      {10, true, L"ui_btn_flash_retry", "retry"},
      {10, true, L"ui_btn_goto_flash_again", "goto_flash"},
  };
  RecordingFlashUpdate delegate;
  auto flash = CreateFlashUpdateDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  ASSERT_EQ(0, flash->Show(nullptr, true, false));
  HWND window = delegate.created_window;
  for (const Case& c : cases) {
    // Clearing the calls lets the comparison hold only what this click caused.
    delegate.calls.clear();
    flash->SetUpdateProgress(c.percent, c.failed);
    ASSERT_TRUE(Click(window, c.button)) << c.call;
    EXPECT_EQ(std::vector<std::string>{c.call}, delegate.calls);
  }
}

TEST(FlashUpdateWindowTest, ASecondShowReusesTheOpenWindow) {
  RecordingFlashUpdate delegate;
  auto flash = CreateFlashUpdateDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  ASSERT_EQ(0, flash->Show(nullptr, true, false));
  HWND window = delegate.created_window;
  // A hiding Show keeps the handle, and the next Show reuses it: `created` is heard only once.
  EXPECT_EQ(0, flash->Show(nullptr, false, false));
  EXPECT_FALSE(::IsWindowVisible(window));
  EXPECT_EQ(0, flash->Show(nullptr, true, false));
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_EQ(1, delegate.Count("created"));

  // Closed by its user: reports still find the window object, and the next Show makes
  // a new handle that starts over.
  ASSERT_TRUE(Click(window, L"closebtn"));
  ASSERT_TRUE(testutil::PumpUntil([&] { return !flash->IsValid(); }));
  // The report still returns 0 with no handle, since it reaches the window object.
  EXPECT_EQ(0, flash->SetUpdateProgress(70, true));
  ASSERT_EQ(0, flash->Show(nullptr, true, false));
  EXPECT_EQ(2, delegate.Count("created"));
  // The new handle ignores the earlier failed 70% report and starts on the progress panel at 0%.
  EXPECT_STREQ(L"ui_content_progress", ShownPanel(delegate.created_window));
  EXPECT_EQ(L"0%", TextOf(delegate.created_window, L"ui_progress"));
}

}  // namespace
}  // namespace client_ui_test
