#pragma once
// The builder callbacks of the tab item skin and of the page skin: each knows the one
// custom control its skin uses.

#include <UIlib.h>

namespace client_ui {

class OptionTabBuilder : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
};

class BrowserBuilder : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
};

}  // namespace client_ui
