/*
 * Implements the page placeholder control. The skin's attributes record the url and the names of
 * the loading and error elements. DoInit walks every descendant once to bind those two elements by
 * case-insensitive name, then shows loading and hides error. ShowLoading and ShowError do nothing
 * until an element is bound. GetInterface answers "WKWebBrower" with the control itself, the same
 * class name BrowserBuilder creates it for.
 */
#include "mainframe/blink_browser.h"

#include <wchar.h>

namespace DuiLib {

CBlinkBrowserUI::CBlinkBrowserUI() : loading_element_(nullptr), error_element_(nullptr) {}

CBlinkBrowserUI::~CBlinkBrowserUI() = default;

LPCTSTR CBlinkBrowserUI::GetClass() const {
  return _T("BlinkBrowserUI");
}

LPVOID CBlinkBrowserUI::GetInterface(LPCTSTR pstrName) {
  if (wcscmp(pstrName, _T("WKWebBrower")) == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

// FindControl callback: it always returns null, so the UIFIND_ALL walk visits every control. The
// browser itself and unnamed controls are skipped, so an empty name attribute never binds
// anything. When several controls match, the last one visited wins. A match without the
// "Container" interface binds null.
CControlUI* CALLBACK CBlinkBrowserUI::MatchElement(CControlUI* control, LPVOID browser) {
  CBlinkBrowserUI* self = static_cast<CBlinkBrowserUI*>(browser);
  const CDuiString name = control->GetName();
  if (control == self || name.IsEmpty()) return nullptr;
  CContainerUI* container = static_cast<CContainerUI*>(control->GetInterface(_T("Container")));
  if (_wcsicmp(name.GetData(), self->loading_name_.GetData()) == 0) {
    self->loading_element_ = container;
  } else if (_wcsicmp(name.GetData(), self->error_name_.GetData()) == 0) {
    self->error_element_ = container;
  }
  return nullptr;  // the walk goes on to the end
}

void CBlinkBrowserUI::DoInit() {
  // Needs the loading and error attributes set beforehand, or nothing is bound.
  FindControl(&CBlinkBrowserUI::MatchElement, this, UIFIND_ALL);
  ShowLoading(true);
  ShowError(false);
}

void CBlinkBrowserUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (wcscmp(pstrName, _T("url")) == 0) {
    url_ = pstrValue;
  } else if (wcscmp(pstrName, _T("loading")) == 0) {
    loading_name_ = pstrValue;
  } else if (wcscmp(pstrName, _T("error")) == 0) {
    error_name_ = pstrValue;
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

void CBlinkBrowserUI::SetBrowserRect(RECT rc) {
  // true asks the base to repaint the moved area.
  CContainerUI::SetPos(rc, true);
}

void CBlinkBrowserUI::ShowLoading(bool loading) {
  if (loading_element_) loading_element_->SetVisible(loading);
}

void CBlinkBrowserUI::ShowError(bool error) {
  if (error_element_) error_element_->SetVisible(error);
}

}  // namespace DuiLib
