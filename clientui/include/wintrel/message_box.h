#pragma once
// Skinned message box: a caption, a text and one or two buttons, shown modally.

#include <memory>

#include "wintrel/export.h"
#include "wintrel/ui_types.h"
#include "wintrel/window_delegate.h"

namespace client_ui {

class WINTREL_API ZorqMsgBoxDuiwnd {
 public:
  class Delegate : public SmallWindowDelegate {};

  // Does not create a window: ShowModal and Show do. The instance is not used.
  static std::shared_ptr<ZorqMsgBoxDuiwnd> Create(HINSTANCE instance, Delegate* delegate);

  explicit ZorqMsgBoxDuiwnd(Delegate* delegate);
  // Destroys a window that is still open; OnWindowDestroyed arrives before this returns.
  ~ZorqMsgBoxDuiwnd();
  // A copy reaches the same window, and destroying either removes it.
  ZorqMsgBoxDuiwnd& operator=(const ZorqMsgBoxDuiwnd& other) = default;

  // Box type 2 shows the yes and the no button, every other type only yes. Returns 1
  // for yes, 2 for no, the close code for a box closed another way, -1 without window.
  int ShowModal(HWND parent, const wchar_t* caption, const wchar_t* text, uint32_t box_type);
  // A predefined box: caption "Lumeno", one button.
  int Show(HWND parent, _emMessageBoxSpec preset);

 private:
  Delegate* delegate_;
  GUID key_;
};

}  // namespace client_ui

extern "C" WINTREL_API std::shared_ptr<client_ui::ZorqMsgBoxDuiwnd> CreateMsgBoxDuiWnd(
    HINSTANCE instance, client_ui::ZorqMsgBoxDuiwnd::Delegate* delegate);
