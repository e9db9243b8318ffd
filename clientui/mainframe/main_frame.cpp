// The main window's life cycle, control binding, texts, custom messages and the click
// and notification dispatch. The behaviours behind the dispatch live in the other
// main_frame_*.cpp files, one per area of the window.
#include "mainframe/main_frame.h"

#include <wchar.h>

#include "api/language.h"
#include "mainframe/option_bar_layout.h"

namespace client_ui {
namespace {

// Shown in the ui_lb_version label by InitWindow.
constexpr wchar_t kVersionText[] = L"1.0.3.50";
// The timer id on the stop-recording button; OnDestroy kills it.
constexpr UINT kBlinkTimerId = 1000;

// One localizable control: its skin name, whether the string becomes its tooltip or its text, and
// the string id given to LoadUiString.
struct TextEntry {
  const wchar_t* control;
  bool tooltip;  // else the text
  UINT id;
};

// Applied by LocalizeTexts on every create. One id can serve several controls: 110 is the tooltip
// of both closebtn and ui_btn_scr_rec_close.
constexpr TextEntry kTexts[] = {
    {L"minbtn", true, 107},
    {L"maxbtn", true, 108},
    {L"restorebtn", true, 109},
    {L"closebtn", true, 110},
    {L"ui_btn_backward", true, 101},
    {L"ui_btn_forward", true, 102},
    {L"ui_btn_homepage", true, 103},
    {L"ui_btn_digital_pen_connected", true, 112},
    {L"ui_btn_digital_pen_disconnected", true, 111},
    {L"ui_btn_settings", true, 104},
    {L"ui_elem_start_scrrec", true, 113},
    {L"ui_elem_stop_scrrec", true, 114},
    {L"ui_btn_scr_rec_close", true, 110},
    {L"ui_txt_scr_savedir_label", false, 124},
    {L"ui_btn_scr_rec_start_yes", false, 116},
    {L"ui_btn_scr_rec_start_no", false, 123},
    {L"ui_btn_scr_rec_findir", false, 126},
    {L"ui_txt_scr_tips1", false, 118},
    {L"ui_txt_scr_tips2", false, 119},
    {L"ui_txt_scr_tips3", false, 120},
    {L"ui_txt_scr_tips4", false, 121},
    {L"ui_txt_scr_tips5", false, 122},
    {L"ui_ckb_scr_rec_noreminder", false, 127},
    {L"ui_txt_scr_confirm_stop", false, 128},
    {L"ui_btn_scr_rec_stop_yes", false, 129},
    {L"ui_btn_scr_rec_stop_no", false, 130},
    {L"ui_update_new_version", false, 159},
    {L"update", false, 160},
};

}  // namespace

// Every control pointer stays null until InitWindow binds it. close_flag_ stays false until the
// user closes the window.
MainFrameNubo::MainFrameNubo(Delegate* delegate)
    : delegate_(delegate),
      close_flag_(false),
      menu_check_map_(83),
      tab_strip_(nullptr),
      page_layout_(nullptr),
      url_box_(nullptr),
      stop_recording_button_(nullptr),
      new_tab_button_(nullptr),
      microphone_button_(nullptr),
      microphone_mute_button_(nullptr),
      speaker_button_(nullptr),
      speaker_mute_button_(nullptr),
      volume_popup_(nullptr) {}

MainFrameNubo::~MainFrameNubo() = default;

LPCTSTR MainFrameNubo::GetWindowClassName() const {
  return L"MainFrame";
}

DuiLib::CDuiString MainFrameNubo::GetSkinFolder() {
  return L"Skin";
}

DuiLib::CDuiString MainFrameNubo::GetSkinFile() {
  return L"mainframe_nubo.xml";
}

// Builds the skin's OptbarLayout tab strip; every other class name returns null.
DuiLib::CControlUI* MainFrameNubo::CreateControl(LPCTSTR pstrClass) {
  if (_wcsicmp(pstrClass, L"OptbarLayout") == 0) return new DuiLib::COptionBarLayoutUI();
  return nullptr;
}

void MainFrameNubo::ShowControl(const wchar_t* name, bool visible) {
  // A name the skin lacks is ignored, so the hide and show lists can name optional controls.
  if (DuiLib::CControlUI* control = m_pm.FindControl(name)) control->SetVisible(visible);
}

void MainFrameNubo::InitWindow() {
  using DuiLib::CButtonUI;
  using DuiLib::MakeDelegate;
  // Each pointer stays null when the skin lacks the control or the control lacks the named
  // interface. The code that uses them checks for null first.
  tab_strip_ = FindAs<DuiLib::COptionBarLayoutUI>(L"ui_browser_tabs", L"OptbarLayout");
  page_layout_ = FindAs<DuiLib::CTabLayoutUI>(L"ui_browser_frames", L"TabLayout");
  url_box_ = FindAs<DuiLib::CRichEditUI>(L"ui_re_url", L"RichEdit");
  stop_recording_button_ = FindAs<CButtonUI>(L"ui_elem_stop_scrrec", L"Button");
  new_tab_button_ = FindAs<CButtonUI>(L"ui_browser_new_tab", L"Button");
  microphone_button_ = FindAs<CButtonUI>(L"ui_footbar_microphone", L"Button");
  microphone_mute_button_ = FindAs<CButtonUI>(L"ui_footbar_microphone_mute", L"Button");
  speaker_button_ = FindAs<CButtonUI>(L"ui_footbar_speaker", L"Button");
  speaker_mute_button_ = FindAs<CButtonUI>(L"ui_footbar_speaker_mute", L"Button");

  // The box starts empty and has a text limit. Its events are hooked so that a mouse-button
  // release selects the whole address.
  if (url_box_) {
    url_box_->SetText(L"");
    url_box_->SetLimitText(1025);
    url_box_->OnEvent += MakeDelegate(this, &MainFrameNubo::OnUrlBoxEvent);
  }
  if (stop_recording_button_)
    stop_recording_button_->OnEvent += MakeDelegate(this, &MainFrameNubo::OnStopButtonEvent);
  if (new_tab_button_)
    new_tab_button_->OnSize += MakeDelegate(this, &MainFrameNubo::OnNewTabButtonSize);
  InitFootBar();

  // The initial state: the update prompt, the recorder, the pen indicators and the WebRTC stats
  // start hidden.
  for (const wchar_t* hidden : {L"force_update", L"ui_elem_scr_recorder",
                                L"ui_elem_digit_pen_status", L"ui_btn_digital_pen_connected",
                                L"ui_btn_digital_pen_disconnected", L"ui_footbar_webrtc_stats"}) {
    ShowControl(hidden, false);
  }
  for (const wchar_t* shown :
       {L"ui_elem_settings", L"ui_elem_logo_pellan", L"ui_browser_tablayout"})
    ShowControl(shown, true);
  if (DuiLib::CControlUI* version = m_pm.FindControl(L"ui_lb_version"))
    version->SetText(kVersionText);
}

void MainFrameNubo::LocalizeTexts() {
  // LoadUiString fills this buffer of kUiStringChars characters for each entry in turn.
  wchar_t text[kUiStringChars];
  for (const TextEntry& entry : kTexts) {
    DuiLib::CControlUI* control = m_pm.FindControl(entry.control);
    // Entries whose control is missing from the skin are skipped without loading their string.
    if (!control) continue;
    LoadUiString(entry.id, text);
    if (entry.tooltip) {
      control->SetToolTip(text);
    } else {
      control->SetText(text);
    }
  }
  // The English sentence needs the wider box.
  if (DuiLib::CControlUI* no_reminder = m_pm.FindControl(L"ui_ckb_scr_rec_noreminder"))
    no_reminder->SetFixedWidth(IsEnglishUi() ? 150 : 105);
}

// The base loads the skin. A nonzero result means creation failed, and then the delegate hears
// nothing and no text is localized. On success the delegate gets the handle before the texts are
// set.
LRESULT MainFrameNubo::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  const LRESULT result = WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
  if (result != 0) return result;  // no skin, no window
  if (delegate_) delegate_->OnMainFrameCreated(m_hWnd);
  LocalizeTexts();
  return result;
}

// The delegate decides, and close_flag_ tells it whether the user asked. Keeping sets bHandled
// TRUE and returns 0 without the base close. Otherwise bHandled is FALSE and the base closes.
// Without a delegate the base always closes.
LRESULT MainFrameNubo::OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (delegate_) {
    const bool keep = delegate_->OnMainFrameClosing(close_flag_);
    bHandled = keep ? TRUE : FALSE;
    if (keep) return 0;
  }
  return WindowImplBase::OnClose(uMsg, wParam, lParam, bHandled);
}

LRESULT MainFrameNubo::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The low four bits of a system command are masked off before comparing. A close from the system
  // menu or Alt+F4 therefore marks the close as the user's.
  if ((wParam & 0xFFF0) == SC_CLOSE) close_flag_ = true;
  return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

LRESULT MainFrameNubo::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The base handling runs first, then the blink timer is killed and the language modules are
  // released.
  const LRESULT result = WindowImplBase::OnDestroy(uMsg, wParam, lParam, bHandled);
  if (stop_recording_button_) stop_recording_button_->KillTimer(kBlinkTimerId);
  FreeLanguageModules();
  return result;
}

void MainFrameNubo::OnFinalMessage(HWND hWnd) {
  // The delegate hears before the base's own final-message handling runs.
  if (delegate_) delegate_->OnMainFrameFinalMessage(hWnd);
  WindowImplBase::OnFinalMessage(hWnd);
}

LRESULT MainFrameNubo::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                           BOOL& bHandled) {
  switch (uMsg) {
    // The sender allocated the string with new; this handler owns it and frees it.
    case kMsgReleaseString:
      delete reinterpret_cast<DuiLib::CDuiString*>(lParam);
      break;
    case kMsgQuitLoop:
      ::PostQuitMessage(0);
      break;
    // Posted by Notify on Enter, so the address is committed only after the notification has
    // returned.
    case kMsgCommitUrl:
      CommitUrl();
      break;
    case kMsgMenuCommand:
      // wParam carries the clicked menu item. Its name is dispatched first, then the item is freed
      // through the paint manager.
      if (wParam) OnMenuCommand(reinterpret_cast<DuiLib::MenuCmd*>(wParam)->szName);
      DuiLib::CPaintManagerUI::DeletePtr(reinterpret_cast<void*>(wParam));
      break;
    default:
      return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  }
  bHandled = FALSE;
  return 0;
}

// Dispatches on the sender's name. Unknown names do nothing here, and the base OnClick always runs
// at the end.
void MainFrameNubo::OnClick(DuiLib::TNotifyUI& msg) {
  const DuiLib::CDuiString name = msg.pSender ? msg.pSender->GetName() : DuiLib::CDuiString();
  // Runs a delegate page action on the current page; without a delegate nothing happens.
  const auto page_action = [this](void (Delegate::*action)(uint64_t)) {
    if (delegate_) (delegate_->*action)(CurrentBrowserId());
  };
  if (name == L"closebtn") {
    // Only marks the close as the user's; the base OnClick called at the end does the closing.
    close_flag_ = true;
  } else if (name == L"ui_opt_close") {
    // The tab's close button carries its page id in the tag. The delegate hears of the close
    // before the tab is removed.
    const uint64_t id = static_cast<uint64_t>(msg.pSender->GetTag());
    if (delegate_) delegate_->OnBrowserTabClosed(id);
    RemoveBrowserTab(id);
  } else if (name == L"ui_browser_new_tab") {
    if (delegate_) delegate_->OnNewBrowserTab();
  } else if (name == L"ui_btn_refresh" || name == L"wk_brwoer_btn_refresh") {
    page_action(&Delegate::OnRefresh);
  } else if (name == L"ui_btn_backward") {
    page_action(&Delegate::OnGoBack);
  } else if (name == L"ui_btn_forward") {
    page_action(&Delegate::OnGoForward);
  } else if (name == L"ui_btn_homepage") {
    page_action(&Delegate::OnGoHome);
  } else if (name == L"ui_btn_settings") {
    ShowSettingsMenu();
  } else if (name == L"ui_btn_digital_pen_connected") {
    ShowPenStatusTips(true);
  } else if (name == L"ui_btn_digital_pen_disconnected") {
    ShowPenStatusTips(false);
  } else if (name == L"ui_elem_start_scrrec") {
    OnStartRecordingClicked();
  } else if (name == L"ui_elem_stop_scrrec") {
    // Shows the stop confirmation panel. Recording stops only after the "yes" in that panel.
    ShowControl(L"ui_elem_scr_stop_cfirm", true);
    if (delegate_) delegate_->OnScrRecStopRequested();
  } else if (name == L"ui_btn_digital_pen_hand_mode") {
    ChangeDigitPenMode(kDigitPenModeHand);
  } else if (name == L"ui_btn_digital_pen_mouse_mode") {
    ChangeDigitPenMode(kDigitPenModeMouse);
  } else if (name == L"update" || name == L"ui_btn_update_close") {
    ShowControl(L"force_update", false);
    if (delegate_) delegate_->OnUpdatePromptChoice(name == L"update");
  } else if (name == L"ui_btn_scr_rec_start_yes") {
    StartRecordingFromPanel();
  } else if (name == L"ui_btn_scr_rec_start_no" || name == L"ui_btn_scr_rec_close") {
    ShowControl(L"ui_elem_scr_pre", false);
    if (delegate_) delegate_->OnScrRecPromptDeclined();
  } else if (name == L"ui_btn_scr_rec_stop_yes") {
    StopRecordingUi();
  } else if (name == L"ui_btn_scr_rec_stop_no") {
    ShowControl(L"ui_elem_scr_stop_cfirm", false);
    if (delegate_) delegate_->OnScrRecStopCancelled();
  } else if (name == L"ui_btn_scr_rec_findir") {
    ChooseRecordFolder();
  } else if (name == L"ui_btn_scr_ok") {
    if (delegate_) delegate_->OnRecordTipsConfirmed();
  } else if (name == L"ui_footbar_microphone") {
    ToggleAudioMute(kMediaAudioMicrophone);
  } else if (name == L"ui_footbar_microphone_mute") {
    // The mute button also unmutes, then opens the volume popup.
    ToggleAudioMute(kMediaAudioMicrophone);
    ShowVolumePopup(kMediaAudioMicrophone);
  } else if (name == L"ui_footbar_speaker") {
    ToggleAudioMute(kMediaAudioSpeaker);
  } else if (name == L"ui_footbar_speaker_mute") {
    ToggleAudioMute(kMediaAudioSpeaker);
    // For the speaker the popup opens only at volume 0 or without a delegate. For example,
    // unmuting a speaker set to 0 opens the popup so the volume can be raised; at 40 it just
    // unmutes.
    if (!delegate_ || delegate_->GetAudioVolume(kMediaAudioSpeaker) == 0)
      ShowVolumePopup(kMediaAudioSpeaker);
  }
  WindowImplBase::OnClick(msg);
}

// Routes each notification by its type. The base Notify always runs at the end.
void MainFrameNubo::Notify(DuiLib::TNotifyUI& msg) {
  const DuiLib::CDuiString name = msg.pSender ? msg.pSender->GetName() : DuiLib::CDuiString();
  if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
    if (name == L"ui_re_url" && url_box_) url_box_->SetSel(0, -1);
  } else if (msg.sType == DUI_MSGTYPE_RETURN) {
    // Enter is posted as kMsgCommitUrl with the message's own parameters instead of being handled
    // inline.
    if (name == L"ui_re_url") PostMessage(kMsgCommitUrl, msg.wParam, msg.lParam);
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    OnTabOptionSelected(msg);
  } else if (msg.sType == DUI_MSGTYPE_TABSELECT) {
    // Tab-select notices from other tab layouts are ignored.
    if (page_layout_ && msg.pSender == page_layout_) OnPageSelected();
  } else if (msg.sType == L"AudioVolume") {
    OnAudioVolumeNotice(msg);
  } else if (msg.sType == DUI_MSGTYPE_VALUECHANGED) {
    OnVolumeSliderChanged(msg);
  }
  WindowImplBase::Notify(msg);
}

bool MainFrameNubo::OnUrlBoxEvent(void* param) {
  const DuiLib::TEventUI* event = static_cast<DuiLib::TEventUI*>(param);
  // Returns true for every event.
  if (event->Type == DuiLib::UIEVENT_BUTTONUP && url_box_) url_box_->SetSel(0, -1);
  return true;
}

}  // namespace client_ui
