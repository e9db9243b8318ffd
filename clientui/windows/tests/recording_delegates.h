/*
 * Wraps each client delegate interface in a recorder that appends one name per callback to
 * `calls`, in call order, and then runs `after_call`. Tests can assert the exact sequence and can
 * also react from inside a callback. The answer to a close comes from `keep_open`, and the
 * protect-eye answers come from `on` and `accept_switch`. Tests read `created_window` to reach the
 * window that the facade made.
 */
#pragma once
// Client delegates that record every call in order and answer as the test says.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "wintrel/wintrel.h"

namespace client_ui_test {

template <typename Base>
class Recording : public Base {
 public:
  void OnWindowCreated(HWND window) override {
    created_window = window;
    Record("created");
  }
  void OnWindowDestroyed() override { Record("destroyed"); }
  bool OnWindowClosing() override {
    // The answer is read before recording, so an `after_call` that changes `keep_open` affects
    // only later closes.
    const bool answer = keep_open;
    Record("closing");
    return answer;
  }

  int Count(const std::string& call) const {
    int count = 0;
    // Each match adds one, so calls {"created", "closing", "closing"} give Count("closing") == 2.
    for (const std::string& made : calls) count += made == call;
    return count;
  }

  std::vector<std::string> calls;
  HWND created_window = nullptr;
  bool keep_open = false;  // the answer to OnWindowClosing
  // Runs after each call is recorded, as a client's own reaction would.
  std::function<void(const std::string&)> after_call;

 protected:
  void Record(const char* call) {
    calls.push_back(call);
    // The hook runs after the push, so it already sees this call in `calls` and in Count.
    if (after_call) after_call(call);
  }
};

using RecordingMsgBox = Recording<client_ui::ZorqMsgBoxDuiwnd::Delegate>;
using RecordingUpdate = Recording<client_ui::ZorqUpdateDuiwnd::Delegate>;

class RecordingProtectEye : public Recording<client_ui::ZorqProtectEyeDuiwnd::Delegate> {
 public:
  bool SetProtectEye(bool enable) override {
    this->Record(enable ? "switch_on" : "switch_off");
    // A refused switch still records "switch_on" or "switch_off" but leaves `on` as it was, so
    // Count counts attempts rather than changes.
    if (accept_switch) on = enable;
    return accept_switch;
  }
  bool IsProtectEyeOn() override {
    this->Record("is_on");
    return on;
  }

  bool on = false;
  bool accept_switch = true;
};

class RecordingFlashUpdate : public Recording<client_ui::ZorqFlashUpdateDuiwnd::Delegate> {
 public:
  void OnGotoFlash() override { Record("goto_flash"); }
  void OnFlashRefresh() override { Record("refresh"); }
  void OnFlashRetry() override { Record("retry"); }
};

}  // namespace client_ui_test
