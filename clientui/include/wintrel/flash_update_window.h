#pragma once
// The window that follows the client's update of its Flash component.

#include <memory>

#include "wintrel/export.h"
#include "wintrel/window_delegate.h"

namespace client_ui {

class WINTREL_API ZorqFlashUpdateDuiwnd {
 public:
  class Delegate : public SmallWindowDelegate {
   public:
    virtual void OnGotoFlash() = 0;
    virtual void OnFlashRefresh() = 0;
    virtual void OnFlashRetry() = 0;

   protected:
    ~Delegate() = default;
  };

  static std::shared_ptr<ZorqFlashUpdateDuiwnd> Create(HINSTANCE instance, Delegate* delegate);

  explicit ZorqFlashUpdateDuiwnd(Delegate* delegate);
  ~ZorqFlashUpdateDuiwnd();
  ZorqFlashUpdateDuiwnd& operator=(const ZorqFlashUpdateDuiwnd& other) = default;

  // Creates the window handle only when none is alive. Modal: returns the close code
  // when the window closes; otherwise shows or hides the window and returns 0.
  int Show(HWND parent, bool show, bool modal);
  // Percent is clamped to 0..100 on the bar; 100 or more without failure is success.
  int SetUpdateProgress(int percent, bool failed);
  bool IsValid();

 private:
  Delegate* delegate_;
  GUID key_;
};

}  // namespace client_ui

extern "C" WINTREL_API std::shared_ptr<client_ui::ZorqFlashUpdateDuiwnd> CreateFlashUpdateDuiWnd(
    HINSTANCE instance, client_ui::ZorqFlashUpdateDuiwnd::Delegate* delegate);
