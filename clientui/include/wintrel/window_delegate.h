#pragma once
// The first three delegate slots that every small window shares.

#include "wintrel/export.h"

namespace client_ui {

class SmallWindowDelegate {
 public:
  virtual void OnWindowCreated(HWND window) = 0;
  // Raised while the window handle is destroyed, also from the facade's destructor.
  virtual void OnWindowDestroyed() = 0;
  // true keeps the window open.
  virtual bool OnWindowClosing() = 0;

 protected:
  // The client never deletes through a delegate pointer.
  ~SmallWindowDelegate() = default;
};

}  // namespace client_ui
