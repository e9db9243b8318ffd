/*
 * Drives the skinned message box. InitWindow caches its four controls by skin name, and OnCreate
 * lets the base build the skin before it sets both button texts from string ids and reports the
 * handle. A click closes the box with kYes or kNo. SetContent fills the caption and text, and
 * shows the no button only for kYesNoBox. ForgetControls nulls the cached pointers when the handle
 * is destroyed, so a later SetContent skips the gone controls.
 */
#include "windows/message_box_frame.h"

namespace client_ui {
namespace {

constexpr UINT kYesTextId = 129;  // "OK"
constexpr UINT kNoTextId = 130;   // "Cancel"
// Any other box type, such as 0 or 1, hides the no button. The yes button always stays.
constexpr uint32_t kYesNoBox = 2;

}  // namespace

void MessageBoxFrame::InitWindow() {
  caption_ = FindAs<DuiLib::CLabelUI>(L"ui_lbl_caption", L"Label");
  content_ = FindAs<DuiLib::CTextUI>(L"ui_text_content", L"Text");
  yes_ = FindAs<DuiLib::CButtonUI>(L"ui_btn_yes", L"Button");
  no_ = FindAs<DuiLib::CButtonUI>(L"ui_btn_no", L"Button");
}

LRESULT MessageBoxFrame::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  const LRESULT result = WindowImplBase::OnCreate(message, wparam, lparam, handled);
  // A failed base creation is passed on as it is: no texts are set and the delegate hears nothing.
  if (result != 0) return result;
  SetControlText(yes_, kYesTextId);
  SetControlText(no_, kNoTextId);
  if (delegate_) delegate_->OnWindowCreated(m_hWnd);
  return result;
}

void MessageBoxFrame::OnClick(DuiLib::TNotifyUI& msg) {
  const DuiLib::CDuiString name = msg.pSender ? msg.pSender->GetName() : DuiLib::CDuiString();
  if (name == L"ui_btn_yes") {
    Close(kYes);
  } else if (name == L"ui_btn_no") {
    Close(kNo);
  }
  // The base still sees every click, so skin buttons named here get default handling as well.
  WindowImplBase::OnClick(msg);
}

void MessageBoxFrame::SetContent(const wchar_t* caption, const wchar_t* text, uint32_t box_type) {
  if (caption_) caption_->SetText(caption ? caption : L"");
  if (content_) content_->SetText(text ? text : L"");
  if (no_) no_->SetVisible(box_type == kYesNoBox);
}

void MessageBoxFrame::ForgetControls() {
  caption_ = nullptr;
  content_ = nullptr;
  yes_ = nullptr;
  no_ = nullptr;
}

}  // namespace client_ui
