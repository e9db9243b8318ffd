#include "windows/update_frame.h"

namespace client_ui {
namespace {

constexpr UINT kWaitTextId = 161;

}  // namespace

void UpdateFrameNubo::InitWindow() {
  // Named like a button in the skin, but it is the bar.
  progress_ = FindAs<DuiLib::CProgressUI>(L"ui_btn_progress", L"Progress");
  if (progress_) progress_->SetValue(0);
}

LRESULT UpdateFrameNubo::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  const LRESULT result = WindowImplBase::OnCreate(message, wparam, lparam, handled);
  if (result != 0) return result;
  if (delegate_) delegate_->OnWindowCreated(m_hWnd);
  SetUiText(L"ui_label_wait", kWaitTextId);
  return result;
}

void UpdateFrameNubo::SetProgress(int progress) {
  if (progress_) progress_->SetValue(progress);
}

}  // namespace client_ui
