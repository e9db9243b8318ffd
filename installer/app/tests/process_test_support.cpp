#include "app/tests/process_test_support.h"

#include <cstdint>

#include "app/peer_message.h"
#include "engine/ui_engine.h"

namespace setup {
namespace {

// Build paths come from the host; under Wine the host's root is drive Z:.
std::wstring WindowsPath(const char* built_path) {
  std::wstring path;
  // An absolute host path is mapped onto drive Z:, so "/b/x.exe" becomes "Z:\b\x.exe". Each byte
  // is widened to one wchar_t.
  if (built_path[0] == '/') path = L"Z:";
  for (const char* p = built_path; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

struct WindowSearch {
  DWORD process_id;
  const wchar_t* title;
  const wchar_t* class_name;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(hwnd, &owner);
  // Windows of other processes are skipped. Returning TRUE keeps the enumeration going over all
  // top-level windows.
  if (owner != search->process_id) return TRUE;
  wchar_t text[512] = {};
  ::GetWindowTextW(hwnd, text, 512);
  wchar_t class_name[256] = {};
  ::GetClassNameW(hwnd, class_name, 256);
  // A null title or class matches anything; a given one must match exactly.
  if (search->title && std::wstring(text) != search->title) return TRUE;
  if (search->class_name && std::wstring(class_name) != search->class_name) return TRUE;
  search->found.push_back(hwnd);
  return TRUE;
}

bool ShowsFrame(DWORD process_id) {
  return !WindowsOf(process_id, kSetupFrameTitle, nullptr).empty() ||
         !WindowsOf(process_id, kUpgradeFrameTitle, nullptr).empty();
}

}  // namespace

std::wstring InstallerExe() {
  return WindowsPath(ZORQ_INSTALLER_EXE);
}
std::wstring PeerStandInExe() {
  return WindowsPath(ZORQ_PEER_STANDIN_EXE);
}

ChildProcess::ChildProcess(const std::wstring& exe, const std::wstring& arguments) {
  // The executable is quoted so a path with spaces stays one argument. Handles are not inherited,
  // and the child runs in the temporary folder.
  std::wstring command_line = L"\"" + exe + L"\"";
  if (!arguments.empty()) command_line += L" " + arguments;
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  // CreateProcessW may write into the command line, which is why it gets a mutable buffer.
  if (!::CreateProcessW(exe.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, temp,
                        &startup, &info_)) {
    // On failure info_ is zeroed, so started() is false and the destructor does nothing.
    info_ = {};
    return;
  }
  ::CloseHandle(info_.hThread);
  info_.hThread = nullptr;
}

ChildProcess::~ChildProcess() {
  if (!info_.hProcess) return;
  // A process that is still running is terminated with exit code 1 and given up to ten seconds to
  // end before its handle is closed.
  if (running()) {
    ::TerminateProcess(info_.hProcess, 1);
    ::WaitForSingleObject(info_.hProcess, 10000);
  }
  ::CloseHandle(info_.hProcess);
}

bool ChildProcess::running() const {
  return info_.hProcess && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitForExit(DWORD bound_ms, DWORD* exit_code) const {
  // Also false when there is no process handle. A zero bound only asks whether the process has
  // already ended.
  if (!info_.hProcess || ::WaitForSingleObject(info_.hProcess, bound_ms) != WAIT_OBJECT_0) {
    return false;
  }
  return ::GetExitCodeProcess(info_.hProcess, exit_code) != FALSE;
}

std::vector<HWND> WindowsOf(DWORD process_id, const wchar_t* title, const wchar_t* class_name) {
  WindowSearch search{process_id, title, class_name, {}};
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

HWND WaitForMatchingWindow(const ChildProcess& process, const wchar_t* title,
                           const wchar_t* class_name, bool shown, DWORD bound_ms) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    // Windows are searched before checking for exit, so a window found on the last poll is still
    // returned. With shown set, hidden matches are passed over.
    for (HWND window : WindowsOf(process.id(), title, class_name)) {
      if (!shown || ::IsWindowVisible(window)) return window;
    }
    // Unsigned subtraction keeps the elapsed time correct across a tick-count wraparound.
    if (!process.running() || ::GetTickCount() - start > bound_ms) return nullptr;
    DWORD ignored;
    process.WaitForExit(50, &ignored);  // the poll interval; ends early if the process does
  }
}

}  // namespace

HWND WaitForWindow(const ChildProcess& process, const wchar_t* title, const wchar_t* class_name,
                   DWORD bound_ms) {
  return WaitForMatchingWindow(process, title, class_name, false, bound_ms);
}

HWND WaitForShownWindow(const ChildProcess& process, const wchar_t* title,
                        const wchar_t* class_name, DWORD bound_ms) {
  return WaitForMatchingWindow(process, title, class_name, true, bound_ms);
}

bool WaitForExitWithoutFrame(const ChildProcess& process, DWORD bound_ms, DWORD* exit_code,
                             bool* showed_frame) {
  *showed_frame = false;
  const DWORD start = ::GetTickCount();
  for (;;) {
    // The flag is sticky: a frame seen on any poll stays reported even if it is gone by the end.
    if (ShowsFrame(process.id())) *showed_frame = true;
    // Each poll waits at most 50 ms, so the bound can be overshot by about one poll.
    if (process.WaitForExit(50, exit_code)) return true;
    if (::GetTickCount() - start > bound_ms) return false;
  }
}

LRESULT SendCopyData(HWND frame, const COPYDATASTRUCT* data) {
  DWORD_PTR reply = 0;
  // Gives -1 when the frame has not answered within ten seconds, or when the send itself fails.
  if (!::SendMessageTimeoutW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(data), SMTO_NORMAL,
                             10000, &reply)) {
    return -1;
  }
  return static_cast<LRESULT>(reply);
}

LRESULT SendPeerCommand(HWND frame, uint32_t command, uint32_t key) {
  const PeerBlock block = MakePeerBlock(command, key);
  const COPYDATASTRUCT data = DescribePeerBlock(block);
  return SendCopyData(frame, &data);
}

long QuitInstaller(const ChildProcess& process, HWND frame) {
  ::PostMessageW(frame, WM_SETUP_QUIT, 0, 0);
  DWORD code = 0;
  if (!process.WaitForExit(30000, &code)) return -1;
  return static_cast<long>(code);
}

std::wstring TempFile(const wchar_t* stem) {
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  static int counter = 0;
  // For example, stem "peer" on the first call in process 100 gives "<temp>peer_100_1.log". The
  // counter keeps the paths of one process apart.
  const std::wstring path = std::wstring(temp) + stem + L"_" +
                            std::to_wstring(::GetCurrentProcessId()) + L"_" +
                            std::to_wstring(++counter) + L".log";
  ::DeleteFileW(path.c_str());
  return path;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  // Write sharing lets the file be read while a writer still holds it open. A missing file gives
  // no lines.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lines;
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    content.append(buffer, read);
  }
  ::CloseHandle(file);
  size_t begin = 0;
  // Only text ended by '\n' becomes a line. A trailing piece without one is dropped, and any '\r'
  // stays in the line.
  for (size_t end; (end = content.find('\n', begin)) != std::string::npos; begin = end + 1) {
    lines.push_back(content.substr(begin, end - begin));
  }
  return lines;
}

}  // namespace setup
