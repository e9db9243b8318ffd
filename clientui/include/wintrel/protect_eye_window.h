#pragma once
// The eye-protection prompt: the switch is the client's, the window asks through the
// delegate.

#include <memory>

#include "wintrel/export.h"
#include "wintrel/window_delegate.h"

namespace client_ui {

class WINTREL_API ZorqProtectEyeDuiwnd {
 public:
  class Delegate : public SmallWindowDelegate {
   public:
    // Returns whether the switch succeeded.
    virtual bool SetProtectEye(bool enable) = 0;
    virtual bool IsProtectEyeOn() = 0;

   protected:
    ~Delegate() = default;
  };

  static std::shared_ptr<ZorqProtectEyeDuiwnd> Create(HINSTANCE instance, Delegate* delegate);

  explicit ZorqProtectEyeDuiwnd(Delegate* delegate);
  ~ZorqProtectEyeDuiwnd();
  ZorqProtectEyeDuiwnd& operator=(const ZorqProtectEyeDuiwnd& other) = default;

  // Creates a window handle on every call: call it only while IsValid() is false.
  // Modal: returns the close code when the window closes; otherwise 0 at once.
  int Show(HWND parent, bool modal);
  bool IsValid();

 private:
  Delegate* delegate_;
  GUID key_;
};

}  // namespace client_ui

extern "C" WINTREL_API std::shared_ptr<client_ui::ZorqProtectEyeDuiwnd> CreateProtectEyeDuiWnd(
    HINSTANCE instance, client_ui::ZorqProtectEyeDuiwnd::Delegate* delegate);
