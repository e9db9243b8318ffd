#pragma once
// The browser main window: the client creates it through CreateBrowerDuiWnd, drives it
// through ZorqClientDuiwnd and hears every user action through its Delegate.

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "wintrel/export.h"
#include "wintrel/ui_types.h"

namespace client_ui {

class ZorqCMainFrameMediator;

class WINTREL_API ZorqClientDuiwnd {
 public:
  // Implemented by the client. The slot order is the contract with the client; the class
  // has no virtual destructor, so the client never deletes through it.
  class WINTREL_API Delegate {
   public:
    Delegate();
    Delegate(const Delegate& other);
    ~Delegate();
    Delegate& operator=(const Delegate& other);

    virtual void OnMainFrameCreated(HWND main_window) = 0;
    virtual void OnMainFrameFinalMessage(HWND main_window) = 0;
    // true keeps the window open.
    virtual bool OnMainFrameClosing(bool closed_by_user) = 0;
    virtual void OnBrowserTabSelected(uint64_t page_id) = 0;
    virtual void OnBrowserTabClosed(uint64_t page_id) = 0;
    virtual void OnNewBrowserTab() = 0;
    // The page area in main-window client coordinates.
    virtual void OnBrowserFrameResized(uint64_t page_id, RECT* page_area) = 0;
    virtual void OnUrlEntered(uint64_t page_id, const wchar_t* url, uint32_t length) = 0;
    virtual void OnRefresh(uint64_t page_id) = 0;
    virtual void OnGoBack(uint64_t page_id) = 0;
    virtual void OnGoForward(uint64_t page_id) = 0;
    virtual void OnGoHome(uint64_t page_id) = 0;
    virtual void OnEnterTestRoom(uint64_t page_id) = 0;
    // Never raised; kept so that the slots after it stay where clients expect them.
    virtual void OnReserved() = 0;
    virtual void OnUpdatePromptChoice(bool update) = 0;
    virtual void OnDigitPenModeChanged(DigitPenMode mode) = 0;
    virtual void OnBrandSwitch(uint64_t page_id, int brand) = 0;
    virtual int GetCurrentBrand() = 0;
    // 0 prompt shown, 1 started, 2 prompt declined, 3 stop requested, 4 stopped,
    // 5 stop cancelled.
    virtual void OnScreenRecordEvent(int event_code) = 0;
    // Fills the zeroed buffer with a null-terminated folder path.
    virtual void GetDefaultRecordFolder(wchar_t* buffer, uint32_t capacity) = 0;
    virtual void OnRecordFolderChosen(const wchar_t* folder, uint64_t length) = 0;
    virtual bool ShouldShowRecordPrompt() = 0;
    virtual void OnRecordReminderChoice(bool remind_next_time) = 0;
    virtual void OnRecordTipsConfirmed() = 0;
    virtual bool IsAudioDeviceAvailable(MediaAudioDeviceUI device) = 0;
    virtual int GetAudioVolume(MediaAudioDeviceUI device) = 0;
    virtual void OnAudioVolumeChanged(MediaAudioDeviceUI device, int volume) = 0;
    virtual bool IsAudioDeviceMuted(MediaAudioDeviceUI device) = 0;
    virtual void OnAudioMuteChanged(MediaAudioDeviceUI device, bool mute) = 0;
    virtual void OnProtectEyeMenu() = 0;
  };

  // Does not create the window: CreateMainFrame does. The instance is not used.
  static std::shared_ptr<ZorqClientDuiwnd> Create(HINSTANCE instance, Delegate* delegate);

  explicit ZorqClientDuiwnd(Delegate* delegate);
  // Destroys a window that is still open, so OnMainFrameFinalMessage reaches the
  // delegate before this returns. The delegate must outlive the facade.
  ~ZorqClientDuiwnd();
  // A copy shares the window: hold the facade only through its shared_ptr.
  ZorqClientDuiwnd& operator=(const ZorqClientDuiwnd& other) = default;

  // int results: 0 on success, -1 when there is no window object.
  HWND GetSafeHandle();
  HWND CreateMainFrame(HWND parent, const wchar_t* title);
  int ShowMainFrame(bool show, bool take_focus);
  bool RecalcMainFrame();
  bool CreateBrowserTab(uint64_t page_id);
  bool DestroyBrowserTab(uint64_t page_id);
  int SetUrlAddr(uint64_t page_id, const char* url);
  int SetNavigatorState(uint64_t page_id, bool can_go_back, bool can_go_forward);
  int SetRefreshState(uint64_t page_id, bool enabled);
  int SetLoading(uint64_t page_id, bool loading);
  int SetLoadError(uint64_t page_id, bool error);
  int SetUpdatePrompt(bool show);
  int SetDemoRoomReset();
  int SetDigitPenMode(DigitPenMode mode);
  int SetDigitPenConnStatus(bool connected);
  int ResetScrWithErr(const char* error_text);
  bool IsAllowedOtherChildLayered();
  // The following always answer 0.
  int SetCurLang(uint32_t language_id);
  // The title is UTF-8; null shows an empty title.
  int SetTitle(uint64_t page_id, const char* title);
  // The byte count travels as a pointer-sized value: pass reinterpret_cast<void*>(size).
  int SetFavicon(uint64_t page_id, const void* image_data, void* byte_count);
  int SetMediaAudioMute(MediaAudioDeviceUI device, bool mute);
  int SetWebrtcStats(int latency_ms, double loss_rate);

 private:
  Delegate* delegate_;
  ZorqCMainFrameMediator* mediator_;
};

}  // namespace client_ui

// Runs the one-time library start-up, then ZorqClientDuiwnd::Create.
extern "C" WINTREL_API std::shared_ptr<client_ui::ZorqClientDuiwnd> CreateBrowerDuiWnd(
    HINSTANCE instance, client_ui::ZorqClientDuiwnd::Delegate* delegate);

// Runs the UI message loop until the main window ends it.
extern "C" WINTREL_API void RunDuiMessageLoop();
