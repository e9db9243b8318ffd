#pragma once
// Real processes for the process-level tests: start, find their windows, wait for them.
// Every wait is bounded and polls on the process handle, never on a fixed sleep.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace setup {

std::wstring InstallerExe();
std::wstring PeerStandInExe();

// A started process; one still running when the object goes is terminated.
class ChildProcess {
 public:
  ChildProcess(const std::wstring& exe, const std::wstring& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return info_.hProcess != nullptr; }
  DWORD id() const { return info_.dwProcessId; }
  bool running() const;
  // False when the process did not end within the bound.
  bool WaitForExit(DWORD bound_ms, DWORD* exit_code) const;

 private:
  PROCESS_INFORMATION info_ = {};
};

// The top-level windows of a process whose text is `title` (any text when null) and whose
// class is `class_name` (any class when null).
std::vector<HWND> WindowsOf(DWORD process_id, const wchar_t* title, const wchar_t* class_name);

// Waits until `process` has such a window; null when it ends or the bound passes first.
HWND WaitForWindow(const ChildProcess& process, const wchar_t* title, const wchar_t* class_name,
                   DWORD bound_ms = 60000);
// The same for a window that is also visible: a dialog is shown only once its
// initialisation has filled in its caption and texts.
HWND WaitForShownWindow(const ChildProcess& process, const wchar_t* title,
                        const wchar_t* class_name, DWORD bound_ms = 60000);

// Waits for the end of `process` while watching that it never shows an installer frame.
// False when it did not end within the bound; *showed_frame tells whether a frame appeared.
bool WaitForExitWithoutFrame(const ChildProcess& process, DWORD bound_ms, DWORD* exit_code,
                             bool* showed_frame);

// Sends WM_COPYDATA with a peer block (or `data` as given) and answers the reply, or -1
// when the frame did not answer within ten seconds.
LRESULT SendPeerCommand(HWND frame, uint32_t command, uint32_t key);
LRESULT SendCopyData(HWND frame, const COPYDATASTRUCT* data);

// Asks an installer to end (WM_SETUP_QUIT) and answers its exit code, or -1.
long QuitInstaller(const ChildProcess& process, HWND frame);

// A fresh file path in the temporary folder, and the lines of such a file.
std::wstring TempFile(const wchar_t* stem);
std::vector<std::string> ReadLines(const std::wstring& path);

}  // namespace setup
