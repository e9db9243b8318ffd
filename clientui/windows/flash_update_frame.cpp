/*
 * Runs the Flash update window. The state picks which of three panels shows and which content text
 * it carries, the bar shows the clamped percentage as text, and the goto, refresh and retry
 * buttons forward to the delegate. After creation, SetUpdateProgress changes the state, updates
 * the bar, then reloads every text so the content text follows the state. OnCreate loads the texts
 * and hands the window handle to the delegate only after the base creation succeeded.
 */
#include "windows/flash_update_frame.h"

#include <stdio.h>

#include <algorithm>

namespace client_ui {
namespace {

// Pairs each fixed control with its text id; LoadTexts sets them all again on each update.
constexpr TextOfControl kFixedTexts[] = {
    {L"ui_lbl_caption", 150},       {L"ui_btn_goto_flash", 154},  {L"ui_btn_goto_flash_again", 155},
    {L"ui_btn_flash_refresh", 156}, {L"ui_btn_flash_retry", 157}, {L"ui_text_refresh_tips", 158},
};

// The content text of each state: in progress, succeeded, failed.
constexpr UINT kContentTextIds[] = {151, 152, 153};

// Indexed by state, so this order must match kInProgress, kSucceeded and kFailed.
constexpr const wchar_t* kPanels[] = {L"ui_content_progress", L"ui_content_succeed",
                                      L"ui_content_failure"};

}  // namespace

void FlashUpdateFrame_Nubo::InitWindow() {
  progress_ = FindAs<DuiLib::CProgressUI>(L"ui_progress", L"Progress");
  ShowProgressValue(0);
  ChangeState(kInProgress);
}

LRESULT FlashUpdateFrame_Nubo::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  const LRESULT result = WindowImplBase::OnCreate(message, wparam, lparam, handled);
  // A failed base creation returns at once, with no texts loaded and no delegate call.
  if (result != 0) return result;
  LoadTexts();
  if (delegate_) delegate_->OnWindowCreated(m_hWnd);
  return result;
}

void FlashUpdateFrame_Nubo::OnClick(DuiLib::TNotifyUI& msg) {
  // A click without a sender gives an empty name, which matches no button.
  const DuiLib::CDuiString name = msg.pSender ? msg.pSender->GetName() : DuiLib::CDuiString();
  if (delegate_) {
    if (name == L"ui_btn_goto_flash" || name == L"ui_btn_goto_flash_again") {
      delegate_->OnGotoFlash();
    } else if (name == L"ui_btn_flash_refresh") {
      delegate_->OnFlashRefresh();
    } else if (name == L"ui_btn_flash_retry") {
      delegate_->OnFlashRetry();
    }
  }
  // The base handler runs for every click, forwarded or not.
  WindowImplBase::OnClick(msg);
}

void FlashUpdateFrame_Nubo::SetUpdateProgress(int percent, bool failed) {
  if (failed) {
    ChangeState(kFailed);
  } else if (percent >= 100) {
    ChangeState(kSucceeded);
  } else {
    ChangeState(kInProgress);
  }
  ShowProgressValue(percent);
  LoadTexts();
}

void FlashUpdateFrame_Nubo::ChangeState(int state) {
  state_ = state;
  // Any value other than succeeded or failed shows the progress panel.
  const int shown = state == kSucceeded || state == kFailed ? state : kInProgress;
  for (int panel = 0; panel < 3; ++panel) SetVisible(kPanels[panel], panel == shown);
}

void FlashUpdateFrame_Nubo::ShowProgressValue(int percent) {
  if (!progress_) return;
  // Clamps, so 150 shows 100% and -5 shows 0%.
  const int value = std::min(100, std::max(0, percent));
  progress_->SetValue(value);
  wchar_t text[16];
  swprintf(text, sizeof(text) / sizeof(text[0]), L"%u%%", static_cast<unsigned>(value));
  progress_->SetText(text);
}

void FlashUpdateFrame_Nubo::LoadTexts() {
  SetUiTexts(kFixedTexts);
  const int shown = state_ == kSucceeded || state_ == kFailed ? state_ : kInProgress;
  // The failed state, 2, picks text 153.
  SetUiText(L"ui_text_content", kContentTextIds[shown]);
}

}  // namespace client_ui
