/*
 * Loads the string of an id into a fixed buffer and hands it to a non-null control.
 */
#include "windows/small_frame.h"

#include "api/language.h"

namespace client_ui {

void SetControlText(DuiLib::CControlUI* control, UINT id) {
  if (!control) return;
  wchar_t text[kUiStringChars];
  LoadUiString(id, text);
  control->SetText(text);
}

}  // namespace client_ui
