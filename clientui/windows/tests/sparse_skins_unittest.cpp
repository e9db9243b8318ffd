// Skins that lack controls: each window loses only what its skin lacks, and every
// facade method still answers as it does with the full skin.

#include <windows.h>

#include <UIlib.h>
#include <gtest/gtest.h>

#include <string>

#include "recording_delegates.h"
#include "testutil/test_files.h"
#include "testutil/test_pump.h"
#include "window_driver.h"
#include "wintrel/wintrel.h"

namespace client_ui_test {
namespace {

// Reads the skins from the sparse zip while it lives, then from packres again.
class SparseSkins {
 public:
  SparseSkins() {
    DuiLib::CPaintManagerUI::SetResourceZip(testutil::HostPath(SMALL_WINDOWS_SPARSE_SKINS).c_str(),
                                            false, nullptr);
  }
  ~SparseSkins() {
    DuiLib::CPaintManagerUI::SetResourceZip((testutil::ProgramFolder() + L"packres").c_str(), false,
                                            L"Qm7Harbor!Tessel_line2049");
  }
};

TEST(SparseSkinTest, AWindowWhoseSkinLacksAControlOnlyLosesThatControl) {
  const SparseSkins sparse;
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);

  // No caption label, no no button: type 2 still shows a box that yes closes.
  RecordingMsgBox box_delegate;
  auto box = CreateMsgBoxDuiWnd(instance, &box_delegate);
  std::wstring text;
  WhileLooping clicker([&] {
    if (!IsReadyToClick(box_delegate.created_window, L"ui_btn_yes")) return false;
    text = TextOf(box_delegate.created_window, L"ui_text_content");
    return PostClick(box_delegate.created_window, L"ui_btn_yes");
  });
  EXPECT_EQ(1, box->ShowModal(nullptr, L"No caption label", L"Only yes.", 2));
  EXPECT_EQ(L"Only yes.", text);

  // No bar: progress is still answered.
  RecordingUpdate update_delegate;
  auto update = CreateUpdateDuiWnd(instance, &update_delegate);
  ASSERT_TRUE(update->CreateMainFrame(nullptr, L"No bar"));
  EXPECT_EQ(70, update->SetProgress(70));
  EXPECT_FALSE(TextOf(update_delegate.created_window, L"ui_label_wait").empty());

  // No close button: the open button still switches, and hides itself.
  RecordingProtectEye eye_delegate;
  auto eye = CreateProtectEyeDuiWnd(instance, &eye_delegate);
  ASSERT_EQ(0, eye->Show(nullptr, false));
  ASSERT_TRUE(Click(eye_delegate.created_window, L"ui_btn_open"));
  EXPECT_EQ(1, eye_delegate.Count("switch_on"));
  EXPECT_FALSE(IsShown(eye_delegate.created_window, L"ui_btn_open"));

  // No bar, panels or texts: reports are still taken, and retry still reaches the client.
  RecordingFlashUpdate flash_delegate;
  auto flash = CreateFlashUpdateDuiWnd(instance, &flash_delegate);
  ASSERT_EQ(0, flash->Show(nullptr, true, false));
  EXPECT_EQ(0, flash->SetUpdateProgress(100, false));
  EXPECT_EQ(0, flash->SetUpdateProgress(20, true));
  ASSERT_TRUE(Click(flash_delegate.created_window, L"ui_btn_flash_retry"));
  EXPECT_EQ(1, flash_delegate.Count("retry"));
}

}  // namespace
}  // namespace client_ui_test
