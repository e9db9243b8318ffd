// Plays the peers an installer meets that an installer cannot play itself: a frame whose
// thread has stopped answering, a running uninstaller, or a peer that records what it is
// sent. Test helper only; it is not part of Installer.exe.
//
// Usage: peer_standin.exe <frame title> <answer | hang> <section[=pid] | nosection> [log file]
//   answer       the value every WM_COPYDATA is answered with
//   hang         create the frame, then never serve it again
//   section      record this process in "InterProcessSharedSetup" like a first instance
//   section=pid  record the process `pid` there instead, as any program of the session can
//   log file   one line per WM_COPYDATA received:
//              "command=<u32> key=<first data u32> id=<dwData> size=<cbData>"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "win/scoped_handle.h"

namespace {

LRESULT g_answer = 0;
std::wstring g_log;

void Log(const char* line) {
  if (g_log.empty()) return;
  const win::ScopedHandle file(::CreateFileW(g_log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  ::WriteFile(file.get(), line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
}

// Creates "InterProcessSharedSetup" naming `process_id`, held until the process ends.
bool RecordInSection(uint32_t process_id) {
  static win::ScopedHandle mapping;
  static win::ScopedMappedView view;
  mapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 260,
                                     L"InterProcessSharedSetup"));
  if (mapping) view.reset(::MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 260));
  if (!view) return false;
  std::memcpy(view.get(), &process_id, sizeof(process_id));
  return true;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      char line[128];
      if (data && data->lpData && data->cbData >= 8) {
        uint32_t words[2];
        std::memcpy(words, data->lpData, sizeof(words));
        std::snprintf(line, sizeof(line), "command=%u key=%u id=%u size=%u\n", words[0], words[1],
                      static_cast<unsigned>(data->dwData), static_cast<unsigned>(data->cbData));
      } else {
        std::snprintf(line, sizeof(line), "short\n");
      }
      Log(line);
      return g_answer;
    }
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv || argc < 4) return 2;
  const bool hang = std::wcscmp(argv[2], L"hang") == 0;
  g_answer = hang ? 0 : std::wcstol(argv[2], nullptr, 10);
  if (argc > 4) g_log = argv[4];

  const std::wstring section = argv[3];
  if (section == L"section") {
    if (!RecordInSection(::GetCurrentProcessId())) return 3;
  } else if (section.compare(0, 8, L"section=") == 0) {
    if (!RecordInSection(std::wcstoul(section.c_str() + 8, nullptr, 10))) return 3;
  }

  WNDCLASSW wc = {};
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"ZorqPeerStandIn";
  ::RegisterClassW(&wc);
  const HWND frame = ::CreateWindowExW(0, wc.lpszClassName, argv[1], WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                       100, nullptr, nullptr, instance, nullptr);
  if (!frame) return 4;

  if (hang) {
    // The frame exists but its thread never serves a message again.
    const win::ScopedHandle never(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ::WaitForSingleObject(never.get(), INFINITE);
  }
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
  ::LocalFree(argv);
  return 0;
}
