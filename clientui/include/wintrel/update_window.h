#pragma once
// The progress window the client shows while it updates itself.

#include <memory>

#include "wintrel/export.h"
#include "wintrel/window_delegate.h"

namespace client_ui {

class WINTREL_API ZorqUpdateDuiwnd {
 public:
  class Delegate : public SmallWindowDelegate {};

  static std::shared_ptr<ZorqUpdateDuiwnd> Create(HINSTANCE instance, Delegate* delegate);

  explicit ZorqUpdateDuiwnd(Delegate* delegate);
  ~ZorqUpdateDuiwnd();
  ZorqUpdateDuiwnd& operator=(const ZorqUpdateDuiwnd& other) = default;

  HWND GetSafeHandle();
  // Creates a window handle on every call: call it once per window lifetime.
  HWND CreateMainFrame(HWND parent, const wchar_t* title);
  int ShowMainFrame(bool show, bool take_focus);
  bool RecalcMainFrame();
  // Returns the value given, or -1 without window.
  int SetProgress(int progress);
  bool IsValid();

 private:
  Delegate* delegate_;
  GUID key_;
};

}  // namespace client_ui

extern "C" WINTREL_API std::shared_ptr<client_ui::ZorqUpdateDuiwnd> CreateUpdateDuiWnd(
    HINSTANCE instance, client_ui::ZorqUpdateDuiwnd::Delegate* delegate);
