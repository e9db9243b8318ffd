// The message box under real input: the box runs its own modal loop, so each click is
// posted from a timer of the test while that loop runs.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "api/language.h"
#include "recording_delegates.h"
#include "window_driver.h"
#include "wintrel/wintrel.h"

namespace client_ui_test {
namespace {

// A snapshot of the box, taken inside the modal loop because the box is destroyed before ShowModal
// returns.
struct BoxSeen {
  std::wstring caption;
  std::wstring text;
  bool yes_shown = false;
  bool no_shown = false;
  std::wstring yes_text;
  std::wstring no_text;
};

// Once the box is up, notes what it shows and clicks `button`.
bool SeeAndClick(HWND box, const wchar_t* button, BoxSeen* seen) {
  // Until the box is up, returning false makes the clicker try again on a later tick.
  if (!IsReadyToClick(box, button)) return false;
  seen->caption = TextOf(box, L"ui_lbl_caption");
  seen->text = TextOf(box, L"ui_text_content");
  seen->yes_shown = IsShown(box, L"ui_btn_yes");
  seen->no_shown = IsShown(box, L"ui_btn_no");
  seen->yes_text = TextOf(box, L"ui_btn_yes");
  seen->no_text = TextOf(box, L"ui_btn_no");
  return PostClick(box, button);
}

std::wstring UiText(UINT id) {
  wchar_t text[client_ui::kUiStringChars];
  client_ui::LoadUiString(id, text);
  return text;
}

TEST(MessageBoxTest, ShowModalReturnsTheCodeOfTheButtonClicked) {
  struct Case {
    const wchar_t* caption;
    const wchar_t* text;
    uint32_t box_type;
    const wchar_t* button;
    int result;
    bool no_shown;
  };
  // Box type 2 shows the no button, while 1 and 0 hide it. Null caption and text show as empty.
  // Yes returns 1, no returns 2, and the skin's close button returns IDCANCEL.
  const Case cases[] = {
      {L"Question", L"Leave the lesson?", 2, L"ui_btn_no", 2, true},
      {L"Question", L"Leave the lesson?", 2, L"ui_btn_yes", 1, true},
      {L"Note", L"Saved.", 1, L"ui_btn_yes", 1, false},
      {nullptr, nullptr, 0, L"ui_btn_yes", 1, false},
      {L"Closed", L"By its close button.", 2, L"closebtn", IDCANCEL, true},
  };
  RecordingMsgBox delegate;
  auto box = CreateMsgBoxDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    delegate.calls.clear();
    BoxSeen seen;
    WhileLooping clicker([&] { return SeeAndClick(delegate.created_window, c.button, &seen); });
    EXPECT_EQ(c.result, box->ShowModal(nullptr, c.caption, c.text, c.box_type));
    // Confirms that the click was posted, so the result came from it.
    EXPECT_TRUE(clicker.done());
    EXPECT_EQ(c.caption ? c.caption : L"", seen.caption);
    EXPECT_EQ(c.text ? c.text : L"", seen.text);
    EXPECT_TRUE(seen.yes_shown);
    EXPECT_EQ(c.no_shown, seen.no_shown);
    // Both button texts are set on creation whatever the box type, so a hidden no button still
    // carries its text.
    EXPECT_EQ(UiText(129), seen.yes_text);
    EXPECT_EQ(UiText(130), seen.no_text);
    // Each round builds a new handle on the same facade and destroys it again.
    EXPECT_FALSE(::IsWindow(delegate.created_window));
    EXPECT_EQ((std::vector<std::string>{"created", "closing", "destroyed"}), delegate.calls);
  }
}

TEST(MessageBoxTest, ShowGivesTheFixedCaptionAndTheTextOfItsPreset) {
  struct Case {
    client_ui::_emMessageBoxSpec preset;
    std::wstring text;
  };
  const Case cases[] = {
      {client_ui::kMessageBoxSpecNotice, UiText(135)},
      {static_cast<client_ui::_emMessageBoxSpec>(1), L""},
  };
  // Keeps the first case from passing on two empty strings.
  ASSERT_FALSE(cases[0].text.empty());
  RecordingMsgBox delegate;
  auto box = CreateMsgBoxDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  for (const Case& c : cases) {
    BoxSeen seen;
    WhileLooping clicker(
        [&] { return SeeAndClick(delegate.created_window, L"ui_btn_yes", &seen); });
    EXPECT_EQ(1, box->Show(nullptr, c.preset));
    // Whatever the preset, the caption stays the same. Preset 1 gives empty text and shows only
    // the yes button.
    EXPECT_EQ(L"Lumeno", seen.caption);
    EXPECT_EQ(c.text, seen.text);
    EXPECT_TRUE(seen.yes_shown);
    EXPECT_FALSE(seen.no_shown);
  }
}

TEST(MessageBoxTest, AVetoedCloseKeepsTheBoxUntilTheClientLetsItGo) {
  RecordingMsgBox delegate;
  // While keep_open is set, OnWindowClosing returns true, so OnClose keeps the box open.
  delegate.keep_open = true;
  auto box = CreateMsgBoxDuiWnd(::GetModuleHandleW(nullptr), &delegate);
  int step = 0;
  WhileLooping clicker([&] {
    HWND window = delegate.created_window;
    // Step 0 posts no; step 1 waits until that close has been asked about once; step 2 ends the
    // clicker.
    if (step == 0 && PostClick(window, L"ui_btn_no")) {
      step = 1;
    } else if (step == 1 && delegate.Count("closing") == 1) {
      // Asked and refused: the box is still there. Let the next close through.
      if (!::IsWindow(window)) return true;
      delegate.keep_open = false;
      step = PostClick(window, L"ui_btn_yes") ? 2 : 1;
    }
    return step == 2;
  });
  // The vetoed no click left the box open, so the result comes from the later yes click.
  EXPECT_EQ(1, box->ShowModal(nullptr, L"Veto", L"Twice asked.", 2));
  EXPECT_EQ((std::vector<std::string>{"created", "closing", "closing", "destroyed"}),
            delegate.calls);
}

}  // namespace
}  // namespace client_ui_test
