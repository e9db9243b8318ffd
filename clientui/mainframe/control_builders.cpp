/*
 * Maps each skin's custom class names to controls. The tab item skin's ImageShow becomes CImageUI
 * and the page skin's WKWebBrower becomes CBlinkBrowserUI; any other name returns null.
 */
#include "mainframe/control_builders.h"

#include <wchar.h>

#include "mainframe/blink_browser.h"
#include "mainframe/image_show.h"

namespace client_ui {

DuiLib::CControlUI* OptionTabBuilder::CreateControl(LPCTSTR pstrClass) {
  if (_wcsicmp(pstrClass, _T("ImageShow")) == 0) return new DuiLib::CImageUI();
  return nullptr;
}

DuiLib::CControlUI* BrowserBuilder::CreateControl(LPCTSTR pstrClass) {
  if (_wcsicmp(pstrClass, _T("WKWebBrower")) == 0) return new DuiLib::CBlinkBrowserUI();
  return nullptr;
}

}  // namespace client_ui
