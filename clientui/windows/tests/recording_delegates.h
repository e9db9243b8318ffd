#pragma once
// Client delegates that record every call in order and answer as the test says.

#include <windows.h>

#include <string>
#include <vector>

#include "wintrel/wintrel.h"

namespace client_ui_test {

template <typename Base>
class Recording : public Base {
 public:
  void OnWindowCreated(HWND window) override {
    calls.push_back("created");
    created_window = window;
  }
  void OnWindowDestroyed() override { calls.push_back("destroyed"); }
  bool OnWindowClosing() override {
    calls.push_back("closing");
    return keep_open;
  }

  int Count(const std::string& call) const {
    int count = 0;
    for (const std::string& made : calls) count += made == call;
    return count;
  }

  std::vector<std::string> calls;
  HWND created_window = nullptr;
  bool keep_open = false;  // the answer to OnWindowClosing
};

using RecordingMsgBox = Recording<client_ui::ZorqMsgBoxDuiwnd::Delegate>;
using RecordingUpdate = Recording<client_ui::ZorqUpdateDuiwnd::Delegate>;

class RecordingProtectEye : public Recording<client_ui::ZorqProtectEyeDuiwnd::Delegate> {
 public:
  bool SetProtectEye(bool enable) override {
    calls.push_back(enable ? "switch_on" : "switch_off");
    if (accept_switch) on = enable;
    return accept_switch;
  }
  bool IsProtectEyeOn() override {
    calls.push_back("is_on");
    return on;
  }

  bool on = false;
  bool accept_switch = true;
};

class RecordingFlashUpdate : public Recording<client_ui::ZorqFlashUpdateDuiwnd::Delegate> {
 public:
  void OnGotoFlash() override { calls.push_back("goto_flash"); }
  void OnFlashRefresh() override { calls.push_back("refresh"); }
  void OnFlashRetry() override { calls.push_back("retry"); }
};

}  // namespace client_ui_test
