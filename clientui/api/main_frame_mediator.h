/*
 * Declares the adapter that receives each main-window event and hands it to the client-side
 * delegate, and also answers the window's requests for values such as the record folder, current
 * brand and audio volume. The facade builds it with no window and then installs one with
 * set_window, because the window is constructed with this adapter's address. The two refer to each
 * other. The window keeps a raw pointer to this object, and this object keeps a shared pointer to
 * the window.
 */
#pragma once
// Stands between the main window and the client: implements the window's Delegate and
// forwards every event to the client's Delegate, answering defaults when there is none.

#include <memory>
#include <string>

#include "mainframe/main_frame.h"
#include "wintrel/main_window.h"

namespace client_ui {

class ZorqCMainFrameMediator final : public MainFrameNubo::Delegate {
 public:
  ZorqCMainFrameMediator(ZorqClientDuiwnd::Delegate* client, std::shared_ptr<MainFrameNubo> window);
  ~ZorqCMainFrameMediator();
  // Copying is barred because the window holds this object's address, so a copy would share the
  // window without ever receiving its events.
  ZorqCMainFrameMediator(const ZorqCMainFrameMediator&) = delete;
  ZorqCMainFrameMediator& operator=(const ZorqCMainFrameMediator&) = delete;

  const std::shared_ptr<MainFrameNubo>& window() const { return window_; }
  void set_window(std::shared_ptr<MainFrameNubo> window) { window_ = std::move(window); }

  void OnMainFrameCreated(HWND main_window) override;
  void OnMainFrameFinalMessage(HWND main_window) override;
  bool OnMainFrameClosing(bool closed_by_user) override;
  void OnBrowserTabSelected(uint64_t page_id) override;
  void OnBrowserTabClosed(uint64_t page_id) override;
  void OnNewBrowserTab() override;
  void OnBrowserFrameResized(uint64_t page_id, RECT page_area) override;
  void OnUrlEntered(uint64_t page_id, std::wstring url) override;
  void OnRefresh(uint64_t page_id) override;
  void OnGoBack(uint64_t page_id) override;
  void OnGoForward(uint64_t page_id) override;
  void OnGoHome(uint64_t page_id) override;
  void OnEnterTestRoom(uint64_t page_id) override;
  void OnReserved() override;
  void OnDigitPenModeChanged(DigitPenMode mode) override;
  void OnScrRecPromptShown() override;
  void OnScrRecStarted() override;
  void OnScrRecPromptDeclined() override;
  void OnScrRecStopRequested() override;
  void OnScrRecStopped() override;
  void OnScrRecStopCancelled() override;
  std::wstring GetDefaultRecordFolder() override;
  void OnRecordFolderChosen(const std::wstring& folder) override;
  bool ShouldShowRecordPrompt() override;
  void OnRecordReminderChoice(bool remind_next_time) override;
  void OnRecordTipsConfirmed() override;
  void OnBrandSwitch(uint64_t page_id, int brand) override;
  int GetCurrentBrand() override;
  void OnUpdatePromptChoice(bool update) override;
  bool IsAudioDeviceAvailable(MediaAudioDeviceUI device) override;
  int GetAudioVolume(MediaAudioDeviceUI device) override;
  void OnAudioVolumeChanged(MediaAudioDeviceUI device, int volume) override;
  bool IsAudioDeviceMuted(MediaAudioDeviceUI device) override;
  void OnAudioMuteChanged(MediaAudioDeviceUI device, bool mute) override;
  void OnProtectEyeMenu() override;

 private:
  ZorqClientDuiwnd::Delegate* client_;
  // Shared so that facade methods can hold the window for the length of one call.
  std::shared_ptr<MainFrameNubo> window_;
};

}  // namespace client_ui
