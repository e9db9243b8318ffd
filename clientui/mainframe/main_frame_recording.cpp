// The screen-recording panel: start button, pre-recording panel with the folder dialog,
// the blinking stop button, the stop confirmation and the tips popup after stopping.
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <memory>

#include "api/language.h"
#include "mainframe/main_frame.h"

namespace client_ui {
namespace {

// Timer id set on the stop button; OnStopButtonEvent reacts only to this id.
constexpr UINT kBlinkTimerId = 1000;
// One frame every 250 ms changes the stop button's image four times a second.
constexpr UINT kBlinkPeriodMs = 250;
constexpr wchar_t kFolderDialogTitle[] = L"请选择文件夹";

// Image attributes for the five blink frames, indexed 0 to 4 by g_blink_frame.
constexpr const wchar_t* kBlinkFrames[] = {
    L"file='ui_nubo.png' source='166,18,198,50'", L"file='ui_nubo.png' source='212,18,244,50'",
    L"file='ui_nubo.png' source='258,18,290,50'", L"file='ui_nubo.png' source='304,18,336,50'",
    L"file='ui_nubo.png' source='350,18,382,50'",
};

// The animation runs back and forth over the frames; it goes on where it stopped when
// the next recording starts.
int g_blink_frame = 0;
int g_blink_direction = 1;

// Frees the item list that the folder dialog returns, using CoTaskMemFree as the shell requires.
struct ItemIdListDeleter {
  void operator()(ITEMIDLIST* list) const { ::CoTaskMemFree(list); }
};

}  // namespace

void MainFrameNubo::OnStartRecordingClicked() {
  // With no client the pre-recording panel is shown. Without the panel, the buttons switch
  // straight to the stop state and recording starts. With it, the panel gets the client's default
  // folder and an unchecked no-reminder box.
  const bool prompt = delegate_ ? delegate_->ShouldShowRecordPrompt() : true;
  ShowControl(L"ui_elem_scr_pre", prompt);
  if (!prompt) {
    ShowControl(L"ui_elem_start_scrrec", false);
    ShowControl(L"ui_elem_stop_scrrec", true);
    if (delegate_) delegate_->OnScrRecStarted();
    return;
  }
  if (DuiLib::CEditUI* folder = FindAs<DuiLib::CEditUI>(L"ui_edit_scr_rec_findir", L"Edit")) {
    const std::wstring path = delegate_ ? delegate_->GetDefaultRecordFolder() : std::wstring();
    folder->SetText(path.c_str());
  }
  if (DuiLib::CCheckBoxUI* no_reminder =
          FindAs<DuiLib::CCheckBoxUI>(L"ui_ckb_scr_rec_noreminder", L"CheckBox")) {
    no_reminder->SetCheck(false);
  }
  if (delegate_) delegate_->OnScrRecPromptShown();
}

void MainFrameNubo::ChooseRecordFolder() {
  BROWSEINFOW info = {};
  info.hwndOwner = m_hWnd;
  info.lpszTitle = kFolderDialogTitle;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_RETURNFSANCESTORS |
                 BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_BROWSEFORCOMPUTER;
  // Holding the list here frees it on every return below.
  const std::unique_ptr<ITEMIDLIST, ItemIdListDeleter> chosen(::SHBrowseForFolderW(&info));
  if (!chosen) return;
  // One character beyond MAX_PATH leaves room for the backslash added below.
  wchar_t path[MAX_PATH + 1] = L"";
  if (!::SHGetPathFromIDListW(chosen.get(), path)) return;
  ::PathAddBackslashW(path);
  DuiLib::CEditUI* folder = FindAs<DuiLib::CEditUI>(L"ui_edit_scr_rec_findir", L"Edit");
  if (folder && path[0]) folder->SetText(path);
}

void MainFrameNubo::StartRecordingFromPanel() {
  ShowControl(L"ui_elem_scr_pre", false);
  ShowControl(L"ui_elem_start_scrrec", false);
  ShowControl(L"ui_elem_stop_scrrec", true);
  DuiLib::CCheckBoxUI* no_reminder =
      FindAs<DuiLib::CCheckBoxUI>(L"ui_ckb_scr_rec_noreminder", L"CheckBox");
  // A missing checkbox counts as wanting reminders. The client hears the reminder choice, then the
  // folder, then the start, in that order.
  const bool remind = !no_reminder || !no_reminder->GetCheck();
  if (delegate_) delegate_->OnRecordReminderChoice(remind);
  DuiLib::CEditUI* folder = FindAs<DuiLib::CEditUI>(L"ui_edit_scr_rec_findir", L"Edit");
  const DuiLib::CDuiString path = folder ? folder->GetText() : DuiLib::CDuiString();
  if (delegate_) {
    delegate_->OnRecordFolderChosen(std::wstring(path.GetData(), path.GetLength()));
    delegate_->OnScrRecStarted();
  }
  // Starts the blink animation that OnStopButtonEvent draws.
  if (stop_recording_button_) stop_recording_button_->SetTimer(kBlinkTimerId, kBlinkPeriodMs);
}

bool MainFrameNubo::OnStopButtonEvent(void* param) {
  const DuiLib::TEventUI* event = static_cast<DuiLib::TEventUI*>(param);
  // Other events and other timers pass through unchanged.
  if (event->Type != DuiLib::UIEVENT_TIMER || event->wParam != kBlinkTimerId) return true;
  // Bounces between frames 0 and 4: 0, 1, 2, 3, 4, 3, 2, 1, 0, 1 and so on. Reaching 4 turns the
  // direction down, and reaching 0 turns it up.
  if (g_blink_frame >= 4) {
    g_blink_direction = -1;
    --g_blink_frame;
  } else {
    if (g_blink_frame <= 0) g_blink_direction = 1;
    g_blink_frame += g_blink_direction;
  }
  g_blink_frame %= 5;
  stop_recording_button_->SetNormalImage(kBlinkFrames[g_blink_frame]);
  stop_recording_button_->SetHotImage(kBlinkFrames[g_blink_frame]);
  return true;
}

void MainFrameNubo::StopRecordingUi() {
  ShowControl(L"ui_elem_scr_stop_cfirm", false);
  ShowControl(L"ui_elem_start_scrrec", true);
  ShowControl(L"ui_elem_stop_scrrec", false);
  // The timer stops, but the frame is not reset.
  if (stop_recording_button_) stop_recording_button_->KillTimer(kBlinkTimerId);
  if (delegate_) delegate_->OnScrRecStopped();

  DuiLib::CButtonUI* stop = FindAs<DuiLib::CButtonUI>(L"ui_elem_stop_scrrec", L"Button");
  DuiLib::CButtonUI* start = FindAs<DuiLib::CButtonUI>(L"ui_elem_start_scrrec", L"Button");
  if (!stop || !start) return;
  RECT anchor = stop->GetPos();
  // The tips popup anchors under the stop button, or under the start button when the stop button
  // has no area. With neither area, no popup opens.
  if (::IsRectEmpty(&anchor)) anchor = start->GetPos();
  if (::IsRectEmpty(&anchor)) return;
  // The popup is wider for the English UI, and its "main" control is given the same width.
  // Example: an anchor from 300 to 332 with width 208 gives x = 300 + (32 - 208) / 2 = 212,
  // clamped at 0.
  const int width = IsEnglishUi() ? 272 : 208;
  POINT point{anchor.left + (anchor.right - anchor.left - width) / 2, anchor.bottom + 2};
  if (point.x < 0) point.x = 0;
  ::ClientToScreen(m_hWnd, &point);
  DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::CreateMenu(
      nullptr, L"menu_arrow_scrrec_tips.xml", point, &m_pm, &menu_check_map_,
      DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top);
  if (!menu) return;
  DuiLib::CPaintManagerUI* menu_pm = menu->GetMenuManager();
  if (DuiLib::CControlUI* main = menu_pm->FindControl(L"main")) main->SetFixedWidth(width);
  wchar_t text[kUiStringChars];
  if (DuiLib::CControlUI* label = menu_pm->FindControl(L"ui_lb_scr_ok")) {
    LoadUiString(133, text);
    label->SetText(text);
  }
  if (DuiLib::CControlUI* ok = menu_pm->FindControl(L"ui_btn_scr_ok")) {
    LoadUiString(134, text);
    ok->SetText(text);
  }
  menu->ResizeMenu();
}

// Returns false while any of the three panels is visible. A panel missing from the skin counts as
// hidden.
bool MainFrameNubo::IsAllowedOtherChildLayered() {
  // Each of these panels lies over the page area, where the client's own windows would
  // hide it.
  for (const wchar_t* panel : {L"ui_elem_scr_pre", L"force_update", L"ui_elem_scr_stop_cfirm"}) {
    DuiLib::CVerticalLayoutUI* layout = FindAs<DuiLib::CVerticalLayoutUI>(panel, L"VerticalLayout");
    if (layout && layout->IsVisible()) return false;
  }
  return true;
}

}  // namespace client_ui
