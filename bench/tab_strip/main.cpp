// Opens 10, 100 and 1000 tabs in the shown main window through the facade and closes them
// again, printing the cost per add and per close at each size (best of three rounds), the
// cost of the one layout and paint after all adds, how many selections the client heard
// per round, and the process's peak memory. The cost per operation should not grow with
// the number of tabs.
#include <windows.h>

#include <psapi.h>

#include <wintrel/wintrel.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "bench_clock.h"

namespace {

// Handles everything posted so far, then lays out and paints the window.
void Settle(HWND window) {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Answers like a client that lets everything happen.
class QuietClient : public client_ui::ZorqClientDuiwnd::Delegate {
 public:
  void OnMainFrameCreated(HWND) override {}
  void OnMainFrameFinalMessage(HWND) override {}
  bool OnMainFrameClosing(bool) override { return false; }
  void OnBrowserTabSelected(uint64_t) override { ++selections; }
  void OnBrowserTabClosed(uint64_t) override {}
  void OnNewBrowserTab() override {}
  void OnBrowserFrameResized(uint64_t, RECT*) override {}
  void OnUrlEntered(uint64_t, const wchar_t*, uint32_t) override {}
  void OnRefresh(uint64_t) override {}
  void OnGoBack(uint64_t) override {}
  void OnGoForward(uint64_t) override {}
  void OnGoHome(uint64_t) override {}
  void OnEnterTestRoom(uint64_t) override {}
  void OnReserved() override {}
  void OnUpdatePromptChoice(bool) override {}
  void OnDigitPenModeChanged(client_ui::DigitPenMode) override {}
  void OnBrandSwitch(uint64_t, int) override {}
  int GetCurrentBrand() override { return 3; }
  void OnScreenRecordEvent(int) override {}
  void GetDefaultRecordFolder(wchar_t*, uint32_t) override {}
  void OnRecordFolderChosen(const wchar_t*, uint64_t) override {}
  bool ShouldShowRecordPrompt() override { return true; }
  void OnRecordReminderChoice(bool) override {}
  void OnRecordTipsConfirmed() override {}
  bool IsAudioDeviceAvailable(client_ui::MediaAudioDeviceUI) override { return true; }
  int GetAudioVolume(client_ui::MediaAudioDeviceUI) override { return 50; }
  void OnAudioVolumeChanged(client_ui::MediaAudioDeviceUI, int) override {}
  bool IsAudioDeviceMuted(client_ui::MediaAudioDeviceUI) override { return false; }
  void OnAudioMuteChanged(client_ui::MediaAudioDeviceUI, bool) override {}
  void OnProtectEyeMenu() override {}

  int selections = 0;
};

}  // namespace

int wmain() {
  QuietClient client;
  std::shared_ptr<client_ui::ZorqClientDuiwnd> window =
      CreateBrowerDuiWnd(::GetModuleHandleW(nullptr), &client);
  const HWND hwnd = window->CreateMainFrame(nullptr, L"Tab strip benchmark");
  if (!hwnd) {
    std::printf("the main window could not be created (is packres beside the program?)\n");
    return 1;
  }
  window->ShowMainFrame(true, false);
  Settle(hwnd);

  std::printf("%6s %12s %12s %14s %12s\n", "tabs", "add (ms)", "close (ms)", "layout+paint",
              "selections");
  // Best of three rounds at each size: the machine's other work only ever adds time.
  constexpr int kRounds = 3;
  for (const int count : {10, 100, 1000}) {
    double add = 1e9, close = 1e9, layout = 1e9;
    client.selections = 0;
    for (int round = 0; round < kRounds; ++round) {
      const double adding = bench::NowMs();
      for (int id = 0; id < count; ++id) window->CreateBrowserTab(static_cast<uint64_t>(id));
      const double added = bench::NowMs();
      Settle(hwnd);
      const double closing = bench::NowMs();
      // The selected tab first, as a user closing tab after tab does.
      for (int id = count - 1; id >= 0; --id) window->DestroyBrowserTab(static_cast<uint64_t>(id));
      const double closed = bench::NowMs();
      Settle(hwnd);
      add = std::min(add, (added - adding) / count);
      close = std::min(close, (closed - closing) / count);
      layout = std::min(layout, closing - added);
    }
    std::printf("%6d %12.3f %12.3f %14.1f %12d\n", count, add, close, layout,
                client.selections / kRounds);
  }
  PROCESS_MEMORY_COUNTERS memory = {};
  memory.cb = sizeof(memory);
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory));
  std::printf("peak memory: %.1f MB\n", static_cast<double>(memory.PeakWorkingSetSize) / 1048576.0);
  return 0;
}
