// The update progress window: its life through the facade, the bar, and a close the
// client vetoes.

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

int BarValue(HWND window) {
  auto* bar = static_cast<DuiLib::CProgressUI*>(ControlOf(window, L"ui_btn_progress"));
  // Answers -1 when the window has no bar, so a missing bar is never mistaken for a bar at 0.
  return bar ? bar->GetValue() : -1;
}

TEST(UpdateWindowTest, LivesFromCreateMainFrameToItsClose) {
  RecordingUpdate delegate;
  auto update = CreateUpdateDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  // Before CreateMainFrame there is no handle, yet the facade still answers.
  EXPECT_FALSE(update->IsValid());
  EXPECT_EQ(nullptr, update->GetSafeHandle());

  HWND window = update->CreateMainFrame(nullptr, L"Updating");
  ASSERT_TRUE(window);
  EXPECT_TRUE(update->IsValid());
  EXPECT_EQ(window, update->GetSafeHandle());
  EXPECT_EQ(window, delegate.created_window);
  // InitWindow sets the bar to 0 when the window is created.
  EXPECT_EQ(0, BarValue(window));
  wchar_t wait_text[client_ui::kUiStringChars];
  client_ui::LoadUiString(161, wait_text);
  EXPECT_EQ(std::wstring(wait_text), TextOf(window, L"ui_label_wait"));
  // Without this check, two empty texts would also compare equal.
  EXPECT_FALSE(std::wstring(wait_text).empty());

  EXPECT_EQ(0, update->ShowMainFrame(false, false));
  EXPECT_FALSE(::IsWindowVisible(window));
  EXPECT_EQ(0, update->ShowMainFrame(true, true));
  EXPECT_TRUE(::IsWindowVisible(window));
  RECT before, after;
  ::GetClientRect(window, &before);
  EXPECT_TRUE(update->RecalcMainFrame());
  ::GetClientRect(window, &after);
  // GetClientRect always gives left and top as 0, so right and bottom are the whole size that
  // RecalcMainFrame must keep.
  EXPECT_EQ(before.right, after.right);
  EXPECT_EQ(before.bottom, after.bottom);

  ASSERT_TRUE(Click(window, L"closebtn"));
  // The close happens through posted messages, so it is only over after they are dispatched.
  EXPECT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(window); }));
  EXPECT_FALSE(update->IsValid());
  // The window object stays with the facade; its controls went with the handle.
  EXPECT_EQ(55, update->SetProgress(55));
  // One close request, then the destruction, with no other callback between them.
  EXPECT_EQ((std::vector<std::string>{"created", "closing", "destroyed"}), delegate.calls);
}

TEST(UpdateWindowTest, SetProgressReturnsTheValueGivenWhileTheBarKeepsItsRange) {
  struct Case {
    int progress;
    int bar;
  };
  // 150 and -5 land on the bar as 100 and 0, while SetProgress still returns the value it was
  // given.
  const Case cases[] = {{40, 40}, {100, 100}, {150, 100}, {-5, 0}, {0, 0}};
  RecordingUpdate delegate;
  auto update = CreateUpdateDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  HWND window = update->CreateMainFrame(nullptr, L"Updating");
  ASSERT_TRUE(window);
  for (const Case& c : cases) {
    EXPECT_EQ(c.progress, update->SetProgress(c.progress));
    // Streaming the input names the failing case in the message.
    EXPECT_EQ(c.bar, BarValue(window)) << c.progress;
  }
}

// The client is to create one handle per window lifetime; a second one takes over the
// window object, and the older one, left with default handling, ends without touching it
// or goes with the facade.
TEST(UpdateWindowTest, ASecondCreateMainFrameMakesAnotherHandleOfTheSameWindowObject) {
  // Runs once with the older handle closed before the facade goes and once with it still open; in
  // both runs the reset must remove every handle.
  for (bool close_older_first : {true, false}) {
    SCOPED_TRACE(close_older_first ? "older closed first" : "older left open");
    RecordingUpdate delegate;
    auto update = CreateUpdateDuiWnd(::GetModuleHandleW(nullptr), &delegate);
    HWND first = update->CreateMainFrame(nullptr, L"First");
    HWND second = update->CreateMainFrame(nullptr, L"Second");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, update->GetSafeHandle());
    // Each handle reports its own creation to the same delegate.
    EXPECT_EQ(2, delegate.Count("created"));

    if (close_older_first) {
      ::PostMessageW(first, WM_CLOSE, 0, 0);
      // This is an ASSERT because the steps after it rely on the first handle being gone.
      ASSERT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(first); }));
      EXPECT_TRUE(update->IsValid());
      // The progress reaches the second handle's bar.
      EXPECT_EQ(30, update->SetProgress(30));
      EXPECT_EQ(30, BarValue(second));
    }
    update.reset();
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_FALSE(::IsWindow(second));
    // The test expects a single "destroyed" in both runs.
    EXPECT_EQ(1, delegate.Count("destroyed"));
    // Dispatches leftovers so that they do not reach the next run's windows.
    PumpPending();
  }
}

TEST(UpdateWindowTest, AVetoedCloseKeepsTheWindow) {
  RecordingUpdate delegate;
  delegate.keep_open = true;
  auto update = CreateUpdateDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  HWND window = update->CreateMainFrame(nullptr, L"Updating");
  ASSERT_TRUE(window);
  ASSERT_TRUE(Click(window, L"closebtn"));
  EXPECT_TRUE(testutil::PumpUntil([&] { return delegate.Count("closing") == 1; }));
  // Dispatches whatever the veto left, so a late destruction would show up in the checks below.
  PumpPending();
  EXPECT_TRUE(update->IsValid());
  EXPECT_EQ(0, delegate.Count("destroyed"));

  delegate.keep_open = false;
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  // With `keep_open` false, this second close goes through, which is why "closing" appears twice.
  EXPECT_TRUE(testutil::PumpUntil([&] { return !update->IsValid(); }));
  EXPECT_EQ((std::vector<std::string>{"created", "closing", "closing", "destroyed"}),
            delegate.calls);
}

}  // namespace
}  // namespace client_ui_test
