#pragma once
// The eye-protection window: a caption, three texts and an open and a close button. The
// switch is the client's: the window asks the delegate to switch and whether the mode
// is on, and shows the button that switches it the other way.

#include "windows/small_frame.h"

namespace client_ui {

class ProtectEyeFrameDelegate : public SmallFrameDelegate {
 public:
  // Returns whether the switch succeeded.
  virtual bool SetProtectEye(bool enable) = 0;
  virtual bool IsProtectEyeOn() = 0;

 protected:
  ~ProtectEyeFrameDelegate() = default;
};

class ProtectEyeFrame_Nubo : public SmallFrame<ProtectEyeFrameDelegate> {
 public:
  using Delegate = ProtectEyeFrameDelegate;

  explicit ProtectEyeFrame_Nubo(Delegate* delegate) : SmallFrame(delegate) {}

  LPCTSTR GetWindowClassName() const override { return L"ProtectEyeFrame_Nubo"; }
  DuiLib::CDuiString GetSkinFile() override { return L"protecteye_nubo.xml"; }

  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;

 private:
  // The open button while the mode is off, the close button while it is on.
  void ShowSwitchFor(bool on);
};

}  // namespace client_ui
