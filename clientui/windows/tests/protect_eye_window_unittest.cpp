// The eye-protection window: the button it shows follows what the client answers.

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

std::wstring UiText(UINT id) {
  wchar_t text[client_ui::kUiStringChars];
  client_ui::LoadUiString(id, text);
  return text;
}

TEST(ProtectEyeWindowTest, ShowsItsTextsAndTheSwitchOfTheClientsMode) {
  // The same control-to-id pairs that the window sets on creation.
  const struct {
    const wchar_t* control;
    UINT id;
  } texts[] = {{L"ui_lbl_caption", 144}, {L"ui_text_content", 145}, {L"ui_text_before", 146},
               {L"ui_text_after", 147},  {L"ui_btn_open", 148},     {L"ui_btn_close", 149}};
  // Runs once with the client's mode off and once with it on.
  for (bool on : {false, true}) {
    RecordingProtectEye delegate;
    delegate.on = on;
    auto eye = CreateProtectEyeDuiWnd(::GetModuleHandleW(nullptr), &delegate);
    // Before Show there is no handle, so IsValid is false.
    EXPECT_FALSE(eye->IsValid());
    ASSERT_EQ(0, eye->Show(nullptr, false));
    EXPECT_TRUE(eye->IsValid());
    HWND window = delegate.created_window;
    for (const auto& text : texts) {
      EXPECT_FALSE(UiText(text.id).empty());
      EXPECT_EQ(UiText(text.id), TextOf(window, text.control)) << text.control;
    }
    // Exactly one switch button shows: open while off, close while on.
    EXPECT_EQ(!on, IsShown(window, L"ui_btn_open"));
    EXPECT_EQ(on, IsShown(window, L"ui_btn_close"));
    // Asked whether the mode is on before the client hears of the window.
    EXPECT_EQ((std::vector<std::string>{"is_on", "created"}), delegate.calls);
  }
}

TEST(ProtectEyeWindowTest, ARefusedSwitchKeepsTheButtonsAndAnAcceptedOneTurnsThem) {
  struct Case {
    bool on;
    bool accept;
    const char* call;
    bool open_shown_after;
  };
  // A refused switch leaves the buttons as they were, and an accepted one turns them. For example,
  // on and accepted gives off, so the open button shows.
  const Case cases[] = {
      {false, false, "switch_on", true},
      {false, true, "switch_on", false},
      {true, false, "switch_off", false},
      {true, true, "switch_off", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call + std::string(c.accept ? " accepted" : " refused"));
    RecordingProtectEye delegate;
    delegate.on = c.on;
    delegate.accept_switch = c.accept;
    auto eye = CreateProtectEyeDuiWnd(::GetModuleHandleW(nullptr), &delegate);
    ASSERT_EQ(0, eye->Show(nullptr, false));
    HWND window = delegate.created_window;
    // Clicks the button the window shows for the starting mode.
    ASSERT_TRUE(Click(window, c.on ? L"ui_btn_close" : L"ui_btn_open"));
    EXPECT_EQ(1, delegate.Count(c.call));
    EXPECT_EQ(c.open_shown_after, IsShown(window, L"ui_btn_open"));
    EXPECT_EQ(!c.open_shown_after, IsShown(window, L"ui_btn_close"));
  }
}

TEST(ProtectEyeWindowTest, ModalShowReturnsTheCloseCodeWhenTheWindowCloses) {
  RecordingProtectEye delegate;
  auto eye = CreateProtectEyeDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  WhileLooping closer([&] { return PostClick(delegate.created_window, L"closebtn"); });
  // The modal Show returns the close code of the skin's close button.
  EXPECT_EQ(IDCANCEL, eye->Show(nullptr, true));
  EXPECT_TRUE(closer.done());
  // After the modal Show, the handle is gone and the delegate heard its destruction once.
  EXPECT_FALSE(eye->IsValid());
  EXPECT_EQ(1, delegate.Count("destroyed"));
}

}  // namespace
}  // namespace client_ui_test
