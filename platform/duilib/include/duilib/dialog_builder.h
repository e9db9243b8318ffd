#pragma once
// CDialogBuilder: builds a control tree from a skin.
//
// A skin is an XML file. Its root is either one control element or <Window>, whose
// attributes size the window (size="cx,cy", caption="l,t,r,b", sizebox="l,t,r,b",
// mininfo="cx,cy", maxinfo="cx,cy", layered="true" for per-pixel alpha,
// defaultfontcolor, disabledfontcolor) and whose
// children are <Font id=".." name=".." size=".." bold/underline/italic/default="true">,
// <Default name="Button" value="attributes every Button starts with"/> and the root
// control. Element names are control types (Control, Container, HorizontalLayout,
// VerticalLayout, TabLayout, Label, Text, Button, Option, CheckBox, Edit, RichEdit,
// Progress, Slider, Menu, MenuElement); other names are offered to the callback.
// Elements nobody knows are left out.

#include "duilib/control.h"

namespace DuiLib {

class IDialogBuilderCallback {
 public:
  // A control for an element name the framework does not know, or null.
  virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;

 protected:
  ~IDialogBuilderCallback() = default;
};

class UILIB_API CDialogBuilder {
 public:
  CDialogBuilder();
  ~CDialogBuilder();
  CDialogBuilder(const CDialogBuilder&) = delete;
  CDialogBuilder& operator=(const CDialogBuilder&) = delete;

  // `xml` is a skin file (read through the resource folder and zip of
  // CPaintManagerUI), XML text when it starts with '<', or, when `type` is given, the
  // name of a resource of that type in the instance module. With a manager, the
  // <Window> part configures it (its size only while it has no tree yet). With a
  // parent container, the skin's controls are added to it. Returns the (first) root
  // control, or null with GetLastErrorMessage saying why.
  CControlUI* Create(LPCTSTR xml, LPCTSTR type = nullptr,
                     IDialogBuilderCallback* pCallback = nullptr,
                     CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
  CDuiString GetLastErrorMessage() const;

 private:
  CDuiString m_sError;
};

}  // namespace DuiLib
