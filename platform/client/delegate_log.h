#pragma once
// What the demo hears from the library: one line per delegate call, the call's name and
// its arguments, appended to a UTF-8 file and flushed at once, so a reader sees every call
// even when the program is ended from outside.

#include <wintrel/wintrel.h>

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <string_view>

class DelegateLog {
 public:
  // An empty path logs nothing.
  explicit DelegateLog(const std::wstring& path);
  ~DelegateLog();
  DelegateLog(const DelegateLog&) = delete;
  DelegateLog& operator=(const DelegateLog&) = delete;

  // Writes "<name> <argument> <argument>...".
  template <typename... Arguments>
  void Call(const char* name, const Arguments&... arguments) {
    std::string line = name;
    ((line += ' ', Append(&line, arguments)), ...);
    WriteLine(line);
  }

 private:
  static void Append(std::string* line, bool value);
  static void Append(std::string* line, int value);
  static void Append(std::string* line, uint32_t value);
  static void Append(std::string* line, uint64_t value);
  static void Append(std::string* line, const wchar_t* text);  // as UTF-8; null as nothing
  static void Append(std::string* line, std::wstring_view text);
  static void Append(std::string* line, const RECT& rect);  // left top right bottom
  void WriteLine(const std::string& line);

  FILE* file_ = nullptr;
};

// The three calls every small window makes. A window shown without a modal loop of its
// own ends the program's message loop (RunDuiMessageLoop) when it goes.
template <typename WindowDelegate>
class SmallWindowLog : public WindowDelegate {
 public:
  SmallWindowLog(DelegateLog* log, bool ends_message_loop)
      : log_(log), ends_message_loop_(ends_message_loop) {}

  void OnWindowCreated(HWND /*window*/) override { log_->Call("OnWindowCreated"); }
  void OnWindowDestroyed() override {
    log_->Call("OnWindowDestroyed");
    if (ends_message_loop_) PostQuitMessage(0);
  }
  // The demo lets every window close.
  bool OnWindowClosing() override {
    log_->Call("OnWindowClosing");
    return false;
  }

 protected:
  DelegateLog* log() const { return log_; }

 private:
  DelegateLog* log_;
  bool ends_message_loop_;
};

using MessageBoxLog = SmallWindowLog<client_ui::ZorqMsgBoxDuiwnd::Delegate>;
using UpdateWindowLog = SmallWindowLog<client_ui::ZorqUpdateDuiwnd::Delegate>;

// The eye-protection switch is the client's: here a flag that every switch succeeds on.
class ProtectEyeLog : public SmallWindowLog<client_ui::ZorqProtectEyeDuiwnd::Delegate> {
 public:
  using SmallWindowLog::SmallWindowLog;
  bool SetProtectEye(bool enable) override;
  bool IsProtectEyeOn() override;

 private:
  bool on_ = false;
};

class FlashUpdateLog : public SmallWindowLog<client_ui::ZorqFlashUpdateDuiwnd::Delegate> {
 public:
  using SmallWindowLog::SmallWindowLog;
  void OnGotoFlash() override;
  void OnFlashRefresh() override;
  void OnFlashRetry() override;
};
