#pragma once
// Programs started by tests and benchmarks: run to their end with their output collected,
// or started and watched (their windows, their end). Every wait is bounded.

#include <windows.h>

#include <string>
#include <vector>

#include "win/scoped_process_information.h"

namespace testutil {

struct ProcessResult {
  bool started = false;
  DWORD exit_code = 0xFFFFFFFF;
  std::string output;  // what the program wrote to stdout and stderr
};

// Runs `command_line` in `folder` and waits for it to end (at most `timeout_ms`; a program
// still running then is terminated and reported as exit code 0xFFFFFFFF). `stdin_file`,
// when not empty, becomes its standard input.
ProcessResult RunProcess(const std::wstring& command_line, const std::wstring& folder,
                         const std::wstring& stdin_file = L"", DWORD timeout_ms = 120000);

// A path as one command-line argument, in double quotes. A folder loses its trailing
// backslash, which would escape the closing quote.
std::wstring QuotedArgument(std::wstring path);

// A started program; one still running when the object goes is terminated. It starts in
// `folder`, or in the temporary folder when none is given.
class ChildProcess {
 public:
  ChildProcess(const std::wstring& exe, const std::wstring& arguments,
               const std::wstring& folder = L"");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return process_.valid(); }
  DWORD id() const { return process_.process_id(); }
  HANDLE handle() const { return process_.process(); }
  bool running() const;
  // False when the process did not end within the bound.
  bool WaitForExit(DWORD bound_ms, DWORD* exit_code) const;

 private:
  win::ScopedProcessInformation process_;
};

// One wait on both processes; false when either is still running after the bound.
bool WaitForBothToEnd(const ChildProcess& first, const ChildProcess& second, DWORD bound_ms);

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

}  // namespace testutil
