/*
 * Gives the eye-protection window its behaviour. OnCreate sets six texts from kTexts, asks the
 * delegate whether the mode is on to pick the shown button, and only then reports the handle. A
 * click on either button asks the delegate to switch, and the buttons turn only when it confirms.
 * Without a delegate the mode reads as off and no switch takes effect.
 */
#include "windows/protect_eye_frame.h"

namespace client_ui {
namespace {

constexpr TextOfControl kTexts[] = {
    {L"ui_lbl_caption", 144}, {L"ui_text_content", 145}, {L"ui_text_before", 146},
    {L"ui_text_after", 147},  {L"ui_btn_open", 148},     {L"ui_btn_close", 149},
};

}  // namespace

LRESULT ProtectEyeFrame_Nubo::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  const LRESULT result = WindowImplBase::OnCreate(message, wparam, lparam, handled);
  if (result != 0) return result;
  SetUiTexts(kTexts);
  ShowSwitchFor(delegate_ && delegate_->IsProtectEyeOn());
  if (delegate_) delegate_->OnWindowCreated(m_hWnd);
  return result;
}

void ProtectEyeFrame_Nubo::OnClick(DuiLib::TNotifyUI& msg) {
  const DuiLib::CDuiString name = msg.pSender ? msg.pSender->GetName() : DuiLib::CDuiString();
  if (name == L"ui_btn_open") {
    const bool switched = delegate_ && delegate_->SetProtectEye(true);
    ShowSwitchFor(switched);
  } else if (name == L"ui_btn_close") {
    const bool switched = delegate_ && delegate_->SetProtectEye(false);
    // An accepted switch-off means off, so the open button shows. A refused one keeps the mode on
    // and the close button stays.
    ShowSwitchFor(!switched);
  }
  WindowImplBase::OnClick(msg);
}

void ProtectEyeFrame_Nubo::ShowSwitchFor(bool on) {
  SetVisible(L"ui_btn_open", !on);
  SetVisible(L"ui_btn_close", on);
}

}  // namespace client_ui
