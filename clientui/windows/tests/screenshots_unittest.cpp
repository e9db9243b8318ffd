// Pictures of the four windows in each language, saved as build artefacts for a person
// to look at: "<window>_<language id>.png".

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

class ScreenshotTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  // The language is set before any window exists, so every text a window loads comes in that
  // language. TearDown goes back to 1033, which the shared environment also sets.
  void SetUp() override { client_ui::SetUiLanguage(GetParam()); }
  void TearDown() override { client_ui::SetUiLanguage(1033); }

  std::wstring Name(const wchar_t* window) const {
    // For example, Name(L"update") under parameter 2052 gives "update_2052".
    return std::wstring(window) + L"_" + std::to_wstring(GetParam());
  }

  // Waits until the window has laid out the control and saves it.
  bool Save(HWND window, const wchar_t* shown_control, const std::wstring& name) {
    // The comma runs PumpPending only once the control is ready, dispatching the pending paints
    // before the picture. If the wait fails, nothing is saved.
    return testutil::PumpUntil([&] { return IsReadyToClick(window, shown_control); }) &&
           (PumpPending(), SaveScreenshot(window, name));
  }
};

// One window at a time: the pictures are of the screen, so nothing may lie over them.
TEST_P(ScreenshotTest, OfEachWindow) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  {
    RecordingMsgBox delegate;
    auto box = CreateMsgBoxDuiWnd(instance, &delegate);
    wchar_t caption[client_ui::kUiStringChars];
    client_ui::LoadUiString(136, caption);  // "Notice"
    wchar_t text[client_ui::kUiStringChars];
    client_ui::LoadUiString(135, text);
    bool saved = false;
    // Runs from a timer inside ShowModal's own loop. It waits for the no button, so the picture
    // shows both buttons, and then the yes click ends the modal loop.
    WhileLooping photographer([&] {
      HWND window = delegate.created_window;
      if (!IsReadyToClick(window, L"ui_btn_no")) return false;
      saved = SaveScreenshot(window, Name(L"message_box"));
      return PostClick(window, L"ui_btn_yes");
    });
    // ShowModal only returns after the photographer's yes click, and the test expects 1 for it.
    EXPECT_EQ(1, box->ShowModal(nullptr, caption, text, 2));
    EXPECT_TRUE(saved);
  }
  {
    RecordingUpdate delegate;
    auto update = CreateUpdateDuiWnd(instance, &delegate);
    HWND window = update->CreateMainFrame(nullptr, L"Update");
    update->SetProgress(45);
    EXPECT_TRUE(Save(window, L"ui_btn_progress", Name(L"update")));
  }
  {
    RecordingProtectEye delegate;
    auto eye = CreateProtectEyeDuiWnd(instance, &delegate);
    eye->Show(nullptr, false);
    EXPECT_TRUE(Save(delegate.created_window, L"ui_btn_open", Name(L"protect_eye")));
  }
  RecordingFlashUpdate delegate;
  auto flash = CreateFlashUpdateDuiWnd(instance, &delegate);
  flash->Show(nullptr, true, false);
  // Each state is a report, the control that must be laid out before the picture, and the
  // picture's name.
  const struct {
    int percent;
    bool failed;
    const wchar_t* shown;
    const wchar_t* name;
  } states[] = {{100, false, L"ui_btn_flash_refresh", L"flash_update_succeeded"},
                {30, true, L"ui_btn_flash_retry", L"flash_update_failed"},
                {62, false, L"ui_btn_goto_flash", L"flash_update"}};
  // All three states go through one window, in this order, each replacing the previous report.
  for (const auto& state : states) {
    flash->SetUpdateProgress(state.percent, state.failed);
    EXPECT_TRUE(Save(delegate.created_window, state.shown, Name(state.name)));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotTest, ::testing::Values(1033u, 2052u, 1028u));

}  // namespace
}  // namespace client_ui_test
