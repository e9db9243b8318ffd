#pragma once
// Shared helpers of the framework's tests: the test skins, a skinned window that
// records what reaches it, message pumping through the framework and mouse input.
// Waiting on a condition is testutil::PumpUntil.

#include <UIlib.h>

#include <functional>
#include <string>
#include <vector>

#include "testutil/screenshot.h"
#include "testutil/test_pump.h"

namespace duilib_test {

using testutil::PumpUntil;

// The zip of test skins built next to the test program, and its password.
std::wstring SkinZipPath();
const wchar_t* SkinZipPassword();

// Points the framework at another zip for the life of the object.
class ScopedResourceZip {
 public:
  ScopedResourceZip(const std::wstring& zip, const wchar_t* password);
  ~ScopedResourceZip();
};

// Dispatches every message posted so far (through the framework's pre-translation).
void PumpPending();

POINT CenterOf(const RECT& rc);
// A press and release of the left button at a client point, as posted mouse messages.
void ClickAt(HWND hwnd, POINT pt);
void MouseMoveTo(HWND hwnd, POINT pt, WPARAM keys = 0);

struct Notification {
  std::wstring type;
  std::wstring sender;
  WPARAM wParam;
  LPARAM lParam;
};

// A skinned window that records notifications, clicks, menu commands and its end.
class TestWindow : public DuiLib::WindowImplBase {
 public:
  explicit TestWindow(const wchar_t* skin_file);
  ~TestWindow() override;

  DuiLib::CDuiString GetSkinFolder() override;
  DuiLib::CDuiString GetSkinFile() override;
  LPCTSTR GetWindowClassName() const override;
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

  // Creates the window shown, at the origin, with the size of its skin.
  HWND CreateShown(HWND parent = nullptr);
  DuiLib::CPaintManagerUI& pm() { return m_pm; }
  template <typename T>
  T* Find(const wchar_t* name, const wchar_t* type) {
    DuiLib::CControlUI* control = m_pm.FindControl(name);
    return control ? static_cast<T*>(control->GetInterface(type)) : nullptr;
  }
  int CountNotifications(const wchar_t* type, const wchar_t* sender = nullptr) const;

  std::vector<Notification> notifications;
  std::vector<std::wstring> clicks;
  std::vector<std::wstring> menu_commands;
  std::vector<UINT> pre_translated;   // WM_APP messages seen by the pre-translation filter
  std::vector<UINT> custom_messages;  // WM_APP messages that reached HandleCustomMessage
  std::function<void(DuiLib::TNotifyUI&)> on_notify;  // runs before the recording
  UINT swallow_message = 0;                           // a message the filter eats
  int final_messages = 0;

 private:
  std::wstring skin_file_;
};

using testutil::SaveScreenPng;
using testutil::SaveWindowPng;

// The colour of a client pixel of the window as painted (0x00RRGGBB).
DWORD PixelAt(HWND hwnd, POINT pt);
// The same for what the screen shows, where windows lie over each other.
DWORD ScreenPixelAt(POINT pt);
// Where screenshots go: the build's artefacts folder, made when missing.
std::wstring ArtefactPath(const wchar_t* file_name);

}  // namespace duilib_test
