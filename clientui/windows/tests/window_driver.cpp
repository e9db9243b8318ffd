/*
 * Finds the DuiLib controls of a live window through the window object stored in its user data. It
 * checks that a control is laid out and visible, clicks it by posting mouse messages at its
 * centre, and dispatches messages through the paint manager's translation. WhileLooping registers
 * each instance in a static map keyed by its thread timer id, so the static OnTimer callback can
 * find it. Every 20 ms the step runs until it answers true; after 30 s without success the thread
 * gets WM_QUIT. Everything here belongs to one thread.
 */
#include "window_driver.h"

#include <map>

#include "testutil/screenshot.h"
#include "testutil/test_files.h"
#include "testutil/test_pump.h"

namespace client_ui_test {
namespace {

// The framework keeps the window object of each of its windows in the window's user
// data; every small window is a WindowImplBase.
DuiLib::CPaintManagerUI* PaintManagerOf(HWND window) {
  // A destroyed handle yields null before its user data is read.
  if (!::IsWindow(window)) return nullptr;
  auto* object = reinterpret_cast<DuiLib::CWindowWnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Gives null when the user data holds no WindowImplBase, including when it is zero.
  auto* skinned = dynamic_cast<DuiLib::WindowImplBase*>(object);
  return skinned ? skinned->GetPaintManager() : nullptr;
}

// The longest time, in milliseconds, that a step may keep answering false.
constexpr DWORD kStepBoundMs = 30000;

std::map<UINT_PTR, WhileLooping*>& Loops() {
  static std::map<UINT_PTR, WhileLooping*> loops;
  return loops;
}

}  // namespace

DuiLib::CControlUI* ControlOf(HWND window, const wchar_t* name) {
  DuiLib::CPaintManagerUI* manager = PaintManagerOf(window);
  return manager ? manager->FindControl(name) : nullptr;
}

std::wstring TextOf(HWND window, const wchar_t* name) {
  DuiLib::CControlUI* control = ControlOf(window, name);
  return control ? std::wstring(control->GetText().GetData()) : std::wstring();
}

bool IsShown(HWND window, const wchar_t* name) {
  DuiLib::CControlUI* control = ControlOf(window, name);
  return control && control->IsVisible();
}

bool IsReadyToClick(HWND window, const wchar_t* name) {
  DuiLib::CControlUI* control = ControlOf(window, name);
  // The window must be visible too, since a control in a hidden window can still report a
  // position.
  if (!control || !control->IsVisible() || !::IsWindowVisible(window)) return false;
  const RECT& pos = control->GetPos();
  // An empty rectangle means the control is not laid out yet.
  return pos.right > pos.left && pos.bottom > pos.top;
}

bool PostClick(HWND window, const wchar_t* name) {
  if (!IsReadyToClick(window, name)) return false;
  const RECT& pos = ControlOf(window, name)->GetPos();
  // The centre in client coordinates; for example, pos {10, 20, 110, 60} gives (60, 40).
  const LPARAM at = MAKELPARAM((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2);
  ::PostMessageW(window, WM_MOUSEMOVE, 0, at);
  ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(window, WM_LBUTTONUP, 0, at);
  return true;
}

bool Click(HWND window, const wchar_t* name) {
  // The wait has already made the control ready, so PostClick's answer is not checked.
  if (!testutil::PumpUntil([&] { return IsReadyToClick(window, name); })) return false;
  PostClick(window, name);
  PumpPending();
  return true;
}

void PumpPending() {
  testutil::PumpPending(&DuiLib::CPaintManagerUI::TranslateMessage);
}

bool SaveScreenshot(HWND window, const std::wstring& name) {
  if (!::IsWindowVisible(window)) return false;
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  testutil::MakeFolders(SMALL_WINDOWS_ARTEFACT_DIR);
  return testutil::SaveWindowPng(window,
                                 std::wstring(SMALL_WINDOWS_ARTEFACT_DIR) + L"/" + name + L".png");
}

WhileLooping::WhileLooping(std::function<bool()> step)
    : step_(std::move(step)),
      start_(::GetTickCount()),
      timer_(::SetTimer(nullptr, 0, 20, &WhileLooping::OnTimer)) {
  Loops()[timer_] = this;
}

WhileLooping::~WhileLooping() {
  ::KillTimer(nullptr, timer_);
  // The entry is erased with the timer, so no later callback reaches a destroyed loop.
  Loops().erase(timer_);
}

void CALLBACK WhileLooping::OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  auto found = Loops().find(timer);
  // A WM_TIMER queued before KillTimer can still arrive, so finished loops are skipped.
  if (found == Loops().end() || found->second->done_) return;
  WhileLooping* loop = found->second;
  if (loop->step_()) {
    loop->done_ = true;
    ::KillTimer(nullptr, timer);
  } else if (::GetTickCount() - loop->start_ > kStepBoundMs) {
    ::KillTimer(nullptr, timer);
    ::PostQuitMessage(1);
  }
}

}  // namespace client_ui_test
