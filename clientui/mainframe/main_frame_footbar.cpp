// The foot bar: the microphone and speaker buttons, their volume popup and the network
// statistics. The client keeps the audio state; the window asks and reports.
#include <wchar.h>

#include "mainframe/main_frame.h"

namespace client_ui {
// Hooks both buttons of each device to OnAudioButtonEvent and sets their first state from the
// client. An unavailable device gets a disabled normal button and keeps the skin's visibility. An
// available one shows its mute button when the client reports it muted or its volume is 0.
void MainFrameNubo::InitFootBar() {
  struct Device {
    MediaAudioDeviceUI device;
    DuiLib::CButtonUI* normal;
    DuiLib::CButtonUI* muted;
  };
  // Each entry pairs a device with its normal and mute buttons. Either pointer may be null, and a
  // missing normal button means no state is set for that device.
  for (const Device& d :
       {Device{kMediaAudioMicrophone, microphone_button_, microphone_mute_button_},
        Device{kMediaAudioSpeaker, speaker_button_, speaker_mute_button_}}) {
    if (d.normal) {
      d.normal->OnEvent += DuiLib::MakeDelegate(this, &MainFrameNubo::OnAudioButtonEvent);
      const bool available = delegate_ && delegate_->IsAudioDeviceAvailable(d.device);
      d.normal->SetEnabled(available);
      if (available) {
        // A volume of 0 counts as muted, so the mute button shows even while the client's mute
        // flag is off.
        const bool muted =
            delegate_->IsAudioDeviceMuted(d.device) || delegate_->GetAudioVolume(d.device) == 0;
        d.normal->SetVisible(!muted);
        if (d.muted) d.muted->SetVisible(muted);
      }
    }
    // The mute button is hooked even when the normal button is missing.
    if (d.muted) d.muted->OnEvent += DuiLib::MakeDelegate(this, &MainFrameNubo::OnAudioButtonEvent);
  }
}

// Only a mouse-enter on either button of a device opens that device's popup. Every event returns
// true, so the button goes on handling it as usual.
bool MainFrameNubo::OnAudioButtonEvent(void* param) {
  const DuiLib::TEventUI* event = static_cast<DuiLib::TEventUI*>(param);
  if (event->Type != DuiLib::UIEVENT_MOUSEENTER) return true;
  if (event->pSender == microphone_button_ || event->pSender == microphone_mute_button_) {
    ShowVolumePopup(kMediaAudioMicrophone);
  } else if (event->pSender == speaker_button_ || event->pSender == speaker_mute_button_) {
    ShowVolumePopup(kMediaAudioSpeaker);
  }
  return true;
}

void MainFrameNubo::ToggleAudioMute(MediaAudioDeviceUI device) {
  DuiLib::CButtonUI* normal =
      device == kMediaAudioMicrophone ? microphone_button_ : speaker_button_;
  DuiLib::CButtonUI* muted_button =
      device == kMediaAudioMicrophone ? microphone_mute_button_ : speaker_mute_button_;
  const int volume = delegate_ ? delegate_->GetAudioVolume(device) : 0;
  // At volume 0 (or with no client) the device stays shown as muted and the client is not told.
  // Otherwise the client's mute flag is flipped and reported: volume 40 and unmuted reports muted
  // and shows the mute button.
  bool muted = volume == 0;
  if (volume != 0 && delegate_) {
    muted = !delegate_->IsAudioDeviceMuted(device);
    delegate_->OnAudioMuteChanged(device, muted);
  }
  if (normal) normal->SetVisible(!muted);
  if (muted_button) muted_button->SetVisible(muted);
}

HWND MainFrameNubo::volume_popup() const {
  // The popup frees itself on closing, so its handle is returned only while it still belongs to a
  // live menu window.
  return DuiLib::CMenuWnd::FromWindow(volume_popup_) ? volume_popup_ : nullptr;
}

void MainFrameNubo::ShowVolumePopup(MediaAudioDeviceUI device) {
  DuiLib::CButtonUI* normal =
      device == kMediaAudioMicrophone ? microphone_button_ : speaker_button_;
  DuiLib::CButtonUI* muted =
      device == kMediaAudioMicrophone ? microphone_mute_button_ : speaker_mute_button_;
  DuiLib::CDuiString anchor_name;
  // The anchor is whichever of the device's buttons is visible, with the mute button winning if
  // both are. The popup opens only while the normal button is enabled.
  if (normal && normal->IsVisible()) anchor_name = normal->GetName();
  if (muted && muted->IsVisible()) anchor_name = muted->GetName();
  const bool enabled = normal && normal->IsEnabled();
  const int volume = delegate_ ? delegate_->GetAudioVolume(device) : 0;
  if (!enabled) return;
  DuiLib::CButtonUI* anchor = FindAs<DuiLib::CButtonUI>(anchor_name.GetData(), L"Button");
  if (!anchor) return;
  const RECT& pos = anchor->GetPos();
  // Places the point 15 px left of the button's centre and 7 px above its top: left 100 and right
  // 132 give x = 101. A negative x is clamped to 0 before the conversion to screen coordinates.
  POINT point{(pos.left + pos.right - 30) / 2, pos.top - 7};
  if (point.x < 0) point.x = 0;
  ::ClientToScreen(m_hWnd, &point);

  // Other menus close first, and an earlier volume popup still alive is sent a focus loss so it
  // closes too, leaving at most one.
  DuiLib::CMenuWnd::DestroyMenu();
  // The popup deletes itself when it closes: it is reached through its handle, and only
  // while that handle is still its menu's.
  if (HWND previous = volume_popup()) ::SendMessageW(previous, WM_KILLFOCUS, 0, 0);
  volume_popup_ = nullptr;

  ::SetActiveWindow(m_hWnd);
  DuiLib::CMenuWnd* menu =
      DuiLib::CMenuWnd::CreateMenu(nullptr, L"menu_adjust_vol.xml", point, &m_pm, &menu_check_map_,
                                   DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Bottom);
  if (!menu) return;
  // The handle is kept before the skin check, so the next call can still close this popup.
  volume_popup_ = menu->GetHWND();
  if (!menu->GetMenuUI()) return;
  DuiLib::CControlUI* control = menu->GetMenuManager()->FindControl(L"vol_slider");
  if (DuiLib::CSliderUI* slider =
          control ? static_cast<DuiLib::CSliderUI*>(control->GetInterface(L"Slider")) : nullptr) {
    // The slider's tag carries the device, so OnVolumeSliderChanged knows which device it sets.
    slider->SetTag(static_cast<UINT_PTR>(device));
    slider->SetValue(volume);
    wchar_t tip[16];
    swprintf(tip, 16, L"%u", static_cast<unsigned>(volume));
    slider->SetToolTip(tip);
    slider->OnNotify += DuiLib::MakeDelegate(this, &MainFrameNubo::OnVolumeSliderNotify);
  }
  menu->ResizeMenu();
}

bool MainFrameNubo::OnVolumeSliderNotify(void* /*param*/) {
  return false;
}

// Reads the device back from the slider's tag and refreshes the tooltip with the new value. It
// then sends an "AudioVolume" notification from that device's normal button, with the device in
// wParam and the value in lParam. A tag naming neither device sends nothing.
void MainFrameNubo::OnVolumeSliderChanged(DuiLib::TNotifyUI& msg) {
  DuiLib::CSliderUI* slider =
      msg.pSender ? static_cast<DuiLib::CSliderUI*>(msg.pSender->GetInterface(L"Slider")) : nullptr;
  if (!slider) return;
  const UINT_PTR device = slider->GetTag();
  const int value = slider->GetValue();
  wchar_t tip[16];
  swprintf(tip, 16, L"%u", static_cast<unsigned>(value));
  slider->SetToolTip(tip);
  DuiLib::CButtonUI* sender = device == kMediaAudioMicrophone ? microphone_button_
                              : device == kMediaAudioSpeaker  ? speaker_button_
                                                              : nullptr;
  if (sender) m_pm.SendNotify(sender, L"AudioVolume", device, static_cast<LPARAM>(value), true);
}

void MainFrameNubo::OnAudioVolumeNotice(DuiLib::TNotifyUI& msg) {
  if (!delegate_) return;
  // wParam 1 means the speaker and any other value the microphone. lParam is cut to 32 bits before
  // it becomes the volume.
  delegate_->OnAudioVolumeChanged(msg.wParam == 1 ? kMediaAudioSpeaker : kMediaAudioMicrophone,
                                  static_cast<int>(static_cast<uint32_t>(msg.lParam)));
}

// Changes only which button is visible, by control name; the client is not told. Devices other
// than the two known ones are ignored.
void MainFrameNubo::SetMediaAudioMute(MediaAudioDeviceUI device, bool mute) {
  if (device != kMediaAudioMicrophone && device != kMediaAudioSpeaker) return;
  const bool microphone = device == kMediaAudioMicrophone;
  ShowControl(microphone ? L"ui_footbar_microphone" : L"ui_footbar_speaker", !mute);
  ShowControl(microphone ? L"ui_footbar_microphone_mute" : L"ui_footbar_speaker_mute", mute);
}

void MainFrameNubo::SetWebrtcStats(int latency_ms, double loss_rate) {
  // Either value negative hides the whole statistics group.
  if (latency_ms < 0 || loss_rate < 0) {
    ShowControl(L"ui_footbar_webrtc_stats", false);
    return;
  }
  ShowControl(L"ui_footbar_webrtc_stats", true);
  wchar_t text[64];
  if (DuiLib::CControlUI* latency = m_pm.FindControl(L"ui_footbar_net_latency")) {
    swprintf(text, 64, L"%ums", static_cast<unsigned>(latency_ms));
    latency->SetText(text);
  }
  if (DuiLib::CControlUI* loss = m_pm.FindControl(L"ui_footbar_net_lostrate")) {
    // Example: 42 and 0.5 show "42ms" and "0.50%". The loss rate is printed as given, not
    // multiplied by 100.
    swprintf(text, 64, L"%.02f%%", loss_rate);
    loss->SetText(text);
  }
}

}  // namespace client_ui
