#pragma once
// The placeholder of one browser page: the client puts its own browser view over the
// rectangle this control reports. It shows a loading element and an error element of
// the page skin, named by its attributes "loading" and "error".

#include <UIlib.h>

namespace DuiLib {

class CBlinkBrowserUI : public CContainerUI {
 public:
  CBlinkBrowserUI();
  ~CBlinkBrowserUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void DoInit() override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  virtual void SetBrowserRect(RECT rc);

  void ShowLoading(bool loading);
  void ShowError(bool error);
  CContainerUI* loading_element() const { return loading_element_; }
  CContainerUI* error_element() const { return error_element_; }

 private:
  static CControlUI* CALLBACK MatchElement(CControlUI* control, LPVOID browser);

  CDuiString url_;
  CDuiString loading_name_;
  CDuiString error_name_;
  CContainerUI* loading_element_;
  CContainerUI* error_element_;
};

}  // namespace DuiLib
