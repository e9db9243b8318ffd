// The scheme all four small windows share: keys in the window registry, facades without
// a window object, copies, destruction with an open window, and a client without a
// delegate.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "api/frame_handlers.h"
#include "api/frame_registry.h"
#include "recording_delegates.h"
#include "testutil/test_pump.h"
#include "win/scoped_handle.h"
#include "window_driver.h"
#include "wintrel/wintrel.h"

namespace client_ui_test {
namespace {

using client_ui::GuidLess;
using client_ui::ZorqFlashUpdateDuiwnd;
using client_ui::ZorqMsgBoxDuiwnd;
using client_ui::ZorqProtectEyeDuiwnd;
using client_ui::ZorqUpdateDuiwnd;

// The test executable's own module, passed to every factory as its instance.
HINSTANCE Instance() {
  return ::GetModuleHandleW(nullptr);
}

// The factories must be reachable by plain unmangled names, as a client that loads the library at
// run time looks them up.
TEST(FacadeTest, TheLibraryExportsTheFourFactoriesByTheirCNames) {
  const win::ScopedModule library(::LoadLibraryW(L"Wintrel.dll"));
  ASSERT_TRUE(library.valid());
  for (const char* name : {"CreateUpdateDuiWnd", "CreateMsgBoxDuiWnd", "CreateProtectEyeDuiWnd",
                           "CreateFlashUpdateDuiWnd"}) {
    EXPECT_TRUE(::GetProcAddress(library.get(), name)) << name;
  }
}

// GuidLess must compare Data1, then Data2, then Data3, then the Data4 bytes, all unsigned. Each
// case also checks that the order is asymmetric and irreflexive, as a map key needs.
TEST(FrameRegistryTest, OrdersKeysByEachFieldInTurnUnsigned) {
  struct Case {
    const char* what;
    GUID smaller;
    GUID larger;
  };
  // In each pair, every field after the named one is larger in `smaller`, so only the named field
  // can decide. For example, 0x7FFFFFFF < 0x80000000 holds only when Data1 is compared unsigned.
  const Case cases[] = {
      {"Data1", {1, 9, 9, {9}}, {2, 0, 0, {0}}},
      {"Data1 unsigned", {0x7FFFFFFF, 0, 0, {0}}, {0x80000000, 0, 0, {0}}},
      {"Data2 after Data1", {5, 1, 9, {9}}, {5, 2, 0, {0}}},
      {"Data2 unsigned", {5, 0x7FFF, 0, {0}}, {5, 0x8000, 0, {0}}},
      {"Data3 after Data2", {5, 5, 1, {9}}, {5, 5, 2, {0}}},
      {"Data3 unsigned", {5, 5, 0x7FFF, {0}}, {5, 5, 0x8000, {0}}},
      {"Data4 first byte", {5, 5, 5, {1, 0xFF}}, {5, 5, 5, {2, 0}}},
      {"Data4 unsigned", {5, 5, 5, {0x7F}}, {5, 5, 5, {0x80}}},
      {"Data4 last byte", {5, 5, 5, {1, 2, 3, 4, 5, 6, 7, 8}}, {5, 5, 5, {1, 2, 3, 4, 5, 6, 7, 9}}},
  };
  const GuidLess less;
  for (const Case& c : cases) {
    EXPECT_TRUE(less(c.smaller, c.larger)) << c.what;
    EXPECT_FALSE(less(c.larger, c.smaller)) << c.what;
    EXPECT_FALSE(less(c.smaller, c.smaller)) << c.what;
  }
}

// A copy of a facade that is gone carries a key the registry no longer holds.
template <typename Facade>
void MakeOrphan(Facade* orphan) {
  // `gone` dies when this returns, after `orphan` has taken its key.
  Facade gone(nullptr);
  *orphan = gone;
}

// An orphan answers null for handles, -1 for int results and false for bools, and never reaches
// its delegate.
TEST(FacadeTest, WithoutWindowObjectEveryMethodAnswersItsFailureValue) {
  RecordingUpdate update_delegate;
  ZorqUpdateDuiwnd update(&update_delegate);
  MakeOrphan(&update);
  EXPECT_EQ(nullptr, update.GetSafeHandle());
  EXPECT_EQ(nullptr, update.CreateMainFrame(nullptr, L"update"));
  EXPECT_EQ(-1, update.ShowMainFrame(true, true));
  EXPECT_FALSE(update.RecalcMainFrame());
  EXPECT_EQ(-1, update.SetProgress(50));
  EXPECT_FALSE(update.IsValid());

  RecordingMsgBox box_delegate;
  ZorqMsgBoxDuiwnd box(&box_delegate);
  MakeOrphan(&box);
  EXPECT_EQ(-1, box.ShowModal(nullptr, L"caption", L"text", 2));
  EXPECT_EQ(-1, box.Show(nullptr, client_ui::kMessageBoxSpecNotice));

  RecordingProtectEye eye_delegate;
  ZorqProtectEyeDuiwnd eye(&eye_delegate);
  MakeOrphan(&eye);
  EXPECT_EQ(-1, eye.Show(nullptr, false));
  EXPECT_EQ(-1, eye.Show(nullptr, true));
  EXPECT_FALSE(eye.IsValid());

  RecordingFlashUpdate flash_delegate;
  ZorqFlashUpdateDuiwnd flash(&flash_delegate);
  MakeOrphan(&flash);
  EXPECT_EQ(-1, flash.Show(nullptr, true, false));
  EXPECT_EQ(-1, flash.SetUpdateProgress(50, false));
  EXPECT_FALSE(flash.IsValid());

  // Nothing was shown.
  EXPECT_TRUE(update_delegate.calls.empty());
  EXPECT_TRUE(box_delegate.calls.empty());
  EXPECT_TRUE(eye_delegate.calls.empty());
  EXPECT_TRUE(flash_delegate.calls.empty());
}

TEST(FacadeTest, TwoFacadesOfOneKindGetTwoKeysAndTwoWindows) {
  // The registry is process-wide, so sizes are measured against `before`.
  auto& registered = client_ui::FrameRegistry<client_ui::UpdateFrameHandler>::Handlers();
  const size_t before = registered.size();
  RecordingUpdate first_delegate, second_delegate;
  auto first = CreateUpdateDuiWnd(Instance(), &first_delegate);
  auto second = CreateUpdateDuiWnd(Instance(), &second_delegate);
  // Each factory call registers one key of its own.
  EXPECT_EQ(before + 2, registered.size());

  HWND first_window = first->CreateMainFrame(nullptr, L"first");
  HWND second_window = second->CreateMainFrame(nullptr, L"second");
  ASSERT_TRUE(first_window);
  ASSERT_TRUE(second_window);
  // Each delegate must receive the handle of its own window in OnWindowCreated.
  EXPECT_NE(first_window, second_window);
  EXPECT_EQ(first_window, first_delegate.created_window);
  EXPECT_EQ(second_window, second_delegate.created_window);

  // Different values per facade show that each report lands on its own window's bar.
  first->SetProgress(30);
  second->SetProgress(70);
  auto* first_bar = static_cast<DuiLib::CProgressUI*>(ControlOf(first_window, L"ui_btn_progress"));
  auto* second_bar =
      static_cast<DuiLib::CProgressUI*>(ControlOf(second_window, L"ui_btn_progress"));
  ASSERT_TRUE(first_bar && second_bar);
  EXPECT_EQ(30, first_bar->GetValue());
  EXPECT_EQ(70, second_bar->GetValue());

  // Dropping one facade destroys only its own window.
  first.reset();
  EXPECT_EQ(1, first_delegate.Count("destroyed"));
  EXPECT_EQ(0, second_delegate.Count("destroyed"));
  EXPECT_TRUE(second->IsValid());
  second.reset();
  // Both keys are removed once both facades are gone.
  EXPECT_EQ(before, registered.size());
}

// A copy shares the original's key, so destroying the copy also ends the window for the original.
TEST(FacadeTest, ACopyReachesTheSameWindowAndDestroyingEitherRemovesIt) {
  RecordingUpdate delegate;
  auto original = CreateUpdateDuiWnd(Instance(), &delegate);
  HWND window = original->CreateMainFrame(nullptr, L"copied");
  ASSERT_TRUE(window);
  {
    ZorqUpdateDuiwnd copy(nullptr);
    copy = *original;
    EXPECT_EQ(window, copy.GetSafeHandle());
  }
  // Leaving the scope destroyed the window and raised destroyed exactly once.
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(1, delegate.Count("destroyed"));
  EXPECT_FALSE(original->IsValid());
  // The original now answers like an orphan.
  EXPECT_EQ(-1, original->SetProgress(10));
}

// Each kind of window with a handle must be destroyed by its facade's destruction and report it
// once.
TEST(FacadeTest, DestroyingAFacadeWithAnOpenWindowRaisesOnWindowDestroyedFirst) {
  RecordingUpdate update_delegate;
  RecordingProtectEye eye_delegate;
  RecordingFlashUpdate flash_delegate;
  auto update = CreateUpdateDuiWnd(Instance(), &update_delegate);
  auto eye = CreateProtectEyeDuiWnd(Instance(), &eye_delegate);
  auto flash = CreateFlashUpdateDuiWnd(Instance(), &flash_delegate);
  ASSERT_TRUE(update->CreateMainFrame(nullptr, L"update"));
  ASSERT_EQ(0, eye->Show(nullptr, false));
  ASSERT_EQ(0, flash->Show(nullptr, true, false));
  const HWND windows[] = {update_delegate.created_window, eye_delegate.created_window,
                          flash_delegate.created_window};
  for (HWND window : windows) ASSERT_TRUE(::IsWindow(window));

  update.reset();
  EXPECT_EQ(1, update_delegate.Count("destroyed"));
  eye.reset();
  EXPECT_EQ(1, eye_delegate.Count("destroyed"));
  flash.reset();
  EXPECT_EQ(1, flash_delegate.Count("destroyed"));
  for (HWND window : windows) EXPECT_FALSE(::IsWindow(window));
  // Destroyed by the facade, not closed: nobody was asked.
  EXPECT_EQ(0, update_delegate.Count("closing") + eye_delegate.Count("closing") +
                   flash_delegate.Count("closing"));
}

// A client may let its facade go from inside a delegate call of the window it owns; the
// window object then outlives the message it is handling.
TEST(FacadeTest, AClientMayDropItsFacadeFromInsideADelegateCall) {
  // The facade is dropped either while the window asks whether to close or while it reports its
  // destruction. SmallFrame::Release keeps the window object alive until the message ends and the
  // handle is gone.
  for (const char* drop_on : {"closing", "destroyed"}) {
    SCOPED_TRACE(drop_on);
    RecordingUpdate update_delegate;
    auto update = CreateUpdateDuiWnd(Instance(), &update_delegate);
    // The hook runs after the delegate has recorded a call, so the drop happens inside that
    // delegate call.
    update_delegate.after_call = [&](const std::string& call) {
      if (call == drop_on) update.reset();
    };
    HWND window = update->CreateMainFrame(nullptr, L"dropped");
    ASSERT_TRUE(window);
    // The skin's close button goes through OnClose, so the delegate is asked first.
    ASSERT_TRUE(Click(window, L"closebtn"));
    EXPECT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(window); }));
    // The hook reset the facade during the close.
    EXPECT_FALSE(update);
    // The dropped facade must not change the calls the delegate sees: each is heard once and in
    // order.
    EXPECT_EQ((std::vector<std::string>{"created", "closing", "destroyed"}), update_delegate.calls);

    RecordingMsgBox box_delegate;
    auto box = CreateMsgBoxDuiWnd(Instance(), &box_delegate);
    ZorqMsgBoxDuiwnd* showing = box.get();
    box_delegate.after_call = [&](const std::string& call) {
      if (call == drop_on) box.reset();
    };
    // The click is posted from inside the modal loop, once the box has reported its handle.
    WhileLooping clicker([&] { return PostClick(box_delegate.created_window, L"ui_btn_no"); });
    // The no button closes the box with 2, even though the facade goes while the box closes.
    EXPECT_EQ(2, showing->ShowModal(nullptr, L"Dropped", L"While it closes.", 2));
    EXPECT_FALSE(box);
    EXPECT_EQ((std::vector<std::string>{"created", "closing", "destroyed"}), box_delegate.calls);
  }
}

// With a null delegate, every `delegate_ &&` guard falls back: the mode reads as off, no switch is
// confirmed and nothing vetoes a close.
TEST(FacadeTest, WithoutClientDelegateTheWindowsTakeTheDefaults) {
  auto eye = CreateProtectEyeDuiWnd(Instance(), nullptr);
  ASSERT_EQ(0, eye->Show(nullptr, false));
  // Found by its class: the facade offers no handle of this window.
  HWND window = ::FindWindowW(L"ProtectEyeFrame_Nubo", nullptr);
  ASSERT_TRUE(window);
  // Off, and a switch that nobody confirms changes nothing.
  ASSERT_TRUE(Click(window, L"ui_btn_open"));
  EXPECT_TRUE(IsShown(window, L"ui_btn_open"));
  EXPECT_FALSE(IsShown(window, L"ui_btn_close"));
  // Nobody keeps it open.
  ASSERT_TRUE(Click(window, L"closebtn"));
  EXPECT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(window); }));
  EXPECT_FALSE(eye->IsValid());

  auto flash = CreateFlashUpdateDuiWnd(Instance(), nullptr);
  ASSERT_EQ(0, flash->Show(nullptr, true, false));
  HWND flash_window = ::FindWindowW(L"FlashUpdateFrame_Nubo", nullptr);
  ASSERT_TRUE(flash_window);
  // With no delegate the click only has to be handled, and the window stays.
  EXPECT_TRUE(Click(flash_window, L"ui_btn_goto_flash"));
  EXPECT_TRUE(flash->IsValid());
}

}  // namespace
}  // namespace client_ui_test
