#pragma once
// The main window as a client sees it: made through the exported factory, with a client
// delegate that records every call as one line ("OnBrowserTabSelected 2") and answers
// from fields the test sets. Input goes in as posted mouse and keyboard messages at the
// centres of the controls the window's paint manager reports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/language.h"
#include "mainframe/main_frame.h"
#include "test_support.h"
#include "wintrel/main_window.h"

namespace mainframe_test {

using client_ui::MainFrameNubo;
using client_ui::ZorqClientDuiwnd;

// 16x16 PNG bytes of one ARGB colour, made by GDI+.
std::string SolidPng(uint32_t colour);

class RecordingClient : public ZorqClientDuiwnd::Delegate {
 public:
  void OnMainFrameCreated(HWND) override { Log("OnMainFrameCreated"); }
  void OnMainFrameFinalMessage(HWND) override { Log("OnMainFrameFinalMessage"); }
  bool OnMainFrameClosing(bool closed_by_user) override;
  void OnBrowserTabSelected(uint64_t id) override { Log("OnBrowserTabSelected", id); }
  void OnBrowserTabClosed(uint64_t id) override { Log("OnBrowserTabClosed", id); }
  void OnNewBrowserTab() override { Log("OnNewBrowserTab"); }
  void OnBrowserFrameResized(uint64_t id, RECT* area) override;
  void OnUrlEntered(uint64_t id, const wchar_t* url, uint32_t length) override;
  void OnRefresh(uint64_t id) override { Log("OnRefresh", id); }
  void OnGoBack(uint64_t id) override { Log("OnGoBack", id); }
  void OnGoForward(uint64_t id) override { Log("OnGoForward", id); }
  void OnGoHome(uint64_t id) override { Log("OnGoHome", id); }
  void OnEnterTestRoom(uint64_t id) override { Log("OnEnterTestRoom", id); }
  void OnReserved() override { Log("OnReserved"); }
  void OnUpdatePromptChoice(bool update) override { Log("OnUpdatePromptChoice", update); }
  void OnDigitPenModeChanged(client_ui::DigitPenMode mode) override {
    Log("OnDigitPenModeChanged", mode);
  }
  void OnBrandSwitch(uint64_t id, int brand) override;
  int GetCurrentBrand() override { return brand; }
  void OnScreenRecordEvent(int code) override { Log("OnScreenRecordEvent", code); }
  void GetDefaultRecordFolder(wchar_t* buffer, uint32_t capacity) override;
  void OnRecordFolderChosen(const wchar_t* folder, uint64_t length) override;
  bool ShouldShowRecordPrompt() override { return record_prompt; }
  void OnRecordReminderChoice(bool remind) override { Log("OnRecordReminderChoice", remind); }
  void OnRecordTipsConfirmed() override { Log("OnRecordTipsConfirmed"); }
  bool IsAudioDeviceAvailable(client_ui::MediaAudioDeviceUI d) override { return available[d]; }
  int GetAudioVolume(client_ui::MediaAudioDeviceUI d) override { return volume[d]; }
  void OnAudioVolumeChanged(client_ui::MediaAudioDeviceUI d, int value) override;
  bool IsAudioDeviceMuted(client_ui::MediaAudioDeviceUI d) override { return muted[d]; }
  void OnAudioMuteChanged(client_ui::MediaAudioDeviceUI d, bool mute) override;
  void OnProtectEyeMenu() override { Log("OnProtectEyeMenu"); }

  // Every call so far, oldest first; OnBrowserFrameResized only in `resized`.
  std::vector<std::string> calls;
  bool Heard(const std::string& call) const;
  int Count(const std::string& call) const;

  int brand = 3;
  bool record_prompt = true;
  bool keep_open = false;
  std::wstring default_folder = L"C:\\Recordings\\";
  bool available[2] = {true, true};
  int volume[2] = {60, 40};
  bool muted[2] = {false, false};
  std::vector<uint64_t> resized;
  RECT last_page_area = {};

 private:
  void Log(const std::string& name);
  void Log(const std::string& name, uint64_t value);
};

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates, shows and lays out the window.
  void Open();
  MainFrameNubo* frame() const;
  DuiLib::CPaintManagerUI& pm() const;
  HWND hwnd() const { return facade_->GetSafeHandle(); }
  DuiLib::CControlUI* Control(const wchar_t* name) const;
  // Lays the window out and paints it, then handles what that posted.
  void Settle() const;
  bool Shown(const wchar_t* name) const;
  void Click(const wchar_t* name);
  void ClickIn(HWND window, DuiLib::CControlUI* control);
  void Hover(const wchar_t* name);
  // The open DuiLib menu windows of this thread.
  std::vector<HWND> OpenMenus() const;
  DuiLib::CPaintManagerUI* MenuManager(HWND menu) const;
  // Adds tabs with the given ids and clears the call log.
  void AddTabs(std::initializer_list<uint64_t> ids);
  std::vector<uint64_t> TabIds() const;
  uint64_t SelectedTabId() const;
  void SavePicture(const wchar_t* name);

  RecordingClient client_;
  std::shared_ptr<ZorqClientDuiwnd> facade_;
};

}  // namespace mainframe_test
