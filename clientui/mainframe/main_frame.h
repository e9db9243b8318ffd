#pragma once
// The browser main window: tab strip and pages, address box and navigation, settings
// menu, foot bar, screen-recording controls, digital-pen indicator and update prompt.
// Every user action goes to its Delegate; the facade of wintrel/main_window.h drives it.

#include <UIlib.h>

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "wintrel/ui_types.h"

namespace DuiLib {
class CBlinkBrowserUI;
class COptionBarLayoutUI;
}  // namespace DuiLib

namespace client_ui {

// The window's own messages.
constexpr UINT kMsgReleaseString = WM_USER + 104;  // lParam: a CDuiString made with new
constexpr UINT kMsgQuitLoop = WM_USER + 107;       // ends RunDuiMessageLoop
constexpr UINT kMsgCommitUrl = WM_USER + 108;      // the address box's Enter
constexpr UINT kMsgMenuCommand = WM_USER + 121;    // a menu item click (WM_MENUCLICK)

class MainFrameNubo : public DuiLib::WindowImplBase {
 public:
  // The window's events. The slot order is fixed: the mediator implements it.
  class Delegate {
   public:
    virtual void OnMainFrameCreated(HWND main_window) = 0;
    virtual void OnMainFrameFinalMessage(HWND main_window) = 0;
    virtual bool OnMainFrameClosing(bool closed_by_user) = 0;
    virtual void OnBrowserTabSelected(uint64_t page_id) = 0;
    virtual void OnBrowserTabClosed(uint64_t page_id) = 0;
    virtual void OnNewBrowserTab() = 0;
    virtual void OnBrowserFrameResized(uint64_t page_id, RECT page_area) = 0;
    virtual void OnUrlEntered(uint64_t page_id, std::wstring url) = 0;
    virtual void OnRefresh(uint64_t page_id) = 0;
    virtual void OnGoBack(uint64_t page_id) = 0;
    virtual void OnGoForward(uint64_t page_id) = 0;
    virtual void OnGoHome(uint64_t page_id) = 0;
    virtual void OnEnterTestRoom(uint64_t page_id) = 0;
    virtual void OnReserved() = 0;
    virtual void OnDigitPenModeChanged(DigitPenMode mode) = 0;
    virtual void OnScrRecPromptShown() = 0;
    virtual void OnScrRecStarted() = 0;
    virtual void OnScrRecPromptDeclined() = 0;
    virtual void OnScrRecStopRequested() = 0;
    virtual void OnScrRecStopped() = 0;
    virtual void OnScrRecStopCancelled() = 0;
    virtual std::wstring GetDefaultRecordFolder() = 0;
    virtual void OnRecordFolderChosen(const std::wstring& folder) = 0;
    virtual bool ShouldShowRecordPrompt() = 0;
    virtual void OnRecordReminderChoice(bool remind_next_time) = 0;
    virtual void OnRecordTipsConfirmed() = 0;
    virtual void OnBrandSwitch(uint64_t page_id, int brand) = 0;
    virtual int GetCurrentBrand() = 0;
    virtual void OnUpdatePromptChoice(bool update) = 0;
    virtual bool IsAudioDeviceAvailable(MediaAudioDeviceUI device) = 0;
    virtual int GetAudioVolume(MediaAudioDeviceUI device) = 0;
    virtual void OnAudioVolumeChanged(MediaAudioDeviceUI device, int volume) = 0;
    virtual bool IsAudioDeviceMuted(MediaAudioDeviceUI device) = 0;
    virtual void OnAudioMuteChanged(MediaAudioDeviceUI device, bool mute) = 0;
    virtual void OnProtectEyeMenu() = 0;

   protected:
    ~Delegate() = default;
  };

  explicit MainFrameNubo(Delegate* delegate);
  ~MainFrameNubo() override;

  // --- DuiLib window -----------------------------------------------------------------
  LPCTSTR GetWindowClassName() const override;
  DuiLib::CDuiString GetSkinFolder() override;
  DuiLib::CDuiString GetSkinFile() override;
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void InitWindow() override;
  LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  void Notify(DuiLib::TNotifyUI& msg) override;

  bool close_flag() const { return close_flag_; }

  // --- Tabs and pages ----------------------------------------------------------------
  void CreateBrowserTab(uint64_t id);
  void RemoveBrowserTab(uint64_t id);
  uint64_t CurrentBrowserId();
  DuiLib::CBlinkBrowserUI* FindBrowserById(uint64_t id);
  void SetTabTitle(uint64_t id, const char* utf8_title);
  void SetTabFavicon(uint64_t id, const void* bytes, size_t byte_count);
  void SetUrlAddr(const char* url);
  void SetLoading(uint64_t id, bool loading);
  void SetLoadError(uint64_t id, bool error);
  void SetNavigatorState(bool can_go_back, bool can_go_forward);
  void SetRefreshState(bool enabled);

  // --- Update prompt, settings menu, test room ---------------------------------------
  void SetUpdatePrompt(bool show);
  void ShowSettingsMenu();
  void SetDemoRoomReset();

  // --- Foot bar ------------------------------------------------------------------------
  void ToggleAudioMute(MediaAudioDeviceUI device);
  void ShowVolumePopup(MediaAudioDeviceUI device);
  void SetMediaAudioMute(MediaAudioDeviceUI device, bool mute);
  void SetWebrtcStats(int latency_ms, double loss_rate);
  // The volume popup last opened while it is still open, else null.
  HWND volume_popup() const;

  // --- Screen recording ----------------------------------------------------------------
  void StopRecordingUi();
  bool IsAllowedOtherChildLayered();

  // --- Digital pen -----------------------------------------------------------------------
  void ChangeDigitPenMode(DigitPenMode mode);
  void SetDigitPenConnStatus(bool connected);
  void ShowPenStatusTips(bool connected);

 private:
  // The named control as the DuiLib type `type` names, or null.
  template <typename T>
  T* FindAs(const wchar_t* name, const wchar_t* type) {
    DuiLib::CControlUI* control = m_pm.FindControl(name);
    return control ? static_cast<T*>(control->GetInterface(type)) : nullptr;
  }
  void ShowControl(const wchar_t* name, bool visible);
  void LocalizeTexts();
  void InitFootBar();

  // Dispatch of the notifications.
  void OnTabOptionSelected(DuiLib::TNotifyUI& msg);
  void OnPageSelected();
  void OnVolumeSliderChanged(DuiLib::TNotifyUI& msg);
  void OnAudioVolumeNotice(DuiLib::TNotifyUI& msg);
  void CommitUrl();
  void OnMenuCommand(const wchar_t* item_name);

  // Recording panel.
  void OnStartRecordingClicked();
  void ChooseRecordFolder();
  void StartRecordingFromPanel();

  // Control event handlers (DuiLib delegates).
  bool OnUrlBoxEvent(void* param);
  bool OnStopButtonEvent(void* param);
  bool OnNewTabButtonSize(void* param);
  bool OnAudioButtonEvent(void* param);
  bool OnPageSize(void* param);
  bool OnVolumeSliderNotify(void* param);

  Delegate* delegate_;
  bool close_flag_;
  DuiLib::CStdStringPtrMap menu_check_map_;
  DuiLib::COptionBarLayoutUI* tab_strip_;
  DuiLib::CTabLayoutUI* page_layout_;
  DuiLib::CRichEditUI* url_box_;
  DuiLib::CButtonUI* stop_recording_button_;
  DuiLib::CButtonUI* new_tab_button_;
  DuiLib::CButtonUI* microphone_button_;
  DuiLib::CButtonUI* microphone_mute_button_;
  DuiLib::CButtonUI* speaker_button_;
  DuiLib::CButtonUI* speaker_mute_button_;
  // A menu deletes itself when it closes, so the popup is remembered by its handle and
  // only addressed while the framework still knows it as an open menu.
  HWND volume_popup_;
};

}  // namespace client_ui
