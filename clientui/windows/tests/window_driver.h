#pragma once
// Driving the small windows from a test the way a user would: find a control of a live
// window through its paint manager, wait until it is laid out and shown, click it with
// posted mouse messages, act while a modal loop runs, and save what the window shows.

#include <windows.h>

#include <UIlib.h>

#include <functional>
#include <string>

namespace client_ui_test {

// The control of that name in the skinned window behind `window`, or null.
DuiLib::CControlUI* ControlOf(HWND window, const wchar_t* name);
// Its text; empty when the control is missing.
std::wstring TextOf(HWND window, const wchar_t* name);
bool IsShown(HWND window, const wchar_t* name);

// True once the window is visible and the control is laid out and visible.
bool IsReadyToClick(HWND window, const wchar_t* name);
// A press and release of the left button at the control's centre, posted to the window;
// false when the control is not ready.
bool PostClick(HWND window, const wchar_t* name);
// Waits (dispatching messages) until the control is ready, clicks it, and dispatches
// what the click posted.
bool Click(HWND window, const wchar_t* name);
// Dispatches every message posted so far.
void PumpPending();

// Saves the window's own picture as "<artefacts>/<name>.png", after a paint; false on
// failure.
bool SaveScreenshot(HWND window, const std::wstring& name);

// Runs `step` from a timer of this thread while it lives, until the step answers true.
// Used to act inside a modal loop that the code under test runs. A step that does not
// succeed within the bound ends the thread's message loops with WM_QUIT instead, so a
// test fails rather than hangs.
class WhileLooping {
 public:
  explicit WhileLooping(std::function<bool()> step);
  ~WhileLooping();
  WhileLooping(const WhileLooping&) = delete;
  WhileLooping& operator=(const WhileLooping&) = delete;

  bool done() const { return done_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD);

  std::function<bool()> step_;
  DWORD start_;
  UINT_PTR timer_;
  bool done_ = false;
};

}  // namespace client_ui_test
