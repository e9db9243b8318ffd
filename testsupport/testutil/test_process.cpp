/*
 * Starts programs with CreateProcessW, either run to their end or held and watched. RunProcess
 * gives the child inheritable handles to a delete-on-close output file and to standard input (a
 * file or NUL). It waits with a timeout, terminates a child still running, and reads the output
 * back through its own handle. ChildProcess holds a started process; WaitForBothToEnd and the
 * window waits use its handle and id. The window waits poll WindowsOf, which filters EnumWindows
 * through CollectWindow.
 */
#include "testutil/test_process.h"

#include "testutil/test_files.h"
#include "win/scoped_handle.h"
#include "win/scoped_process_information.h"

namespace testutil {

ProcessResult RunProcess(const std::wstring& command_line, const std::wstring& folder,
                         const std::wstring& stdin_file, DWORD timeout_ms) {
  ProcessResult result;
  // bInheritHandle TRUE lets handles opened with these attributes pass to the child, since
  // CreateProcessW below inherits handles.
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  // Output goes to a file that is deleted when closed: a pipe would need a reader thread
  // to keep the child from blocking. It is read back through the same handle. The file
  // lies beside the test program, not in the temporary folder: the child holds it too, and
  // under Wine it may go a moment after the child has ended, while a test already looks
  // at what its temporary folder holds.
  wchar_t output_path[MAX_PATH] = {};
  ::GetTempFileNameW(ProgramFolder().c_str(), L"zto", 0, output_path);
  // GetTempFileNameW with 0 creates an empty file to reserve a unique name. CREATE_ALWAYS reopens
  // it with delete-on-close, so it goes when the last handle closes, this one or the child's
  // inherited copy.
  win::ScopedHandle output(
      ::CreateFileW(output_path, GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  win::ScopedHandle input(
      stdin_file.empty()
          ? ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                          OPEN_EXISTING, 0, nullptr)
          : ::CreateFileW(stdin_file.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // If either handle cannot be opened, the result has started false.
  if (!output || !input) return result;

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output.get();
  // stdout and stderr share one handle, so both end up in one string in the order they were
  // written.
  startup.hStdError = output.get();
  PROCESS_INFORMATION raw = {};
  // CreateProcessW may write into its command-line buffer, hence a writable copy.
  std::wstring mutable_line = command_line;
  // With no application name, the first token of the command line names the program, so a path
  // with spaces must be quoted. CREATE_NO_WINDOW gives a console child no console window.
  result.started =
      ::CreateProcessW(nullptr, &mutable_line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &raw) != FALSE;
  if (!result.started) return result;
  const win::ScopedProcessInformation process(raw);
  // A timeout or failed wait terminates the child with 0xFFFFFFFF. The unbounded wait lets the
  // termination finish, so the exit code and output are final.
  if (::WaitForSingleObject(process.process(), timeout_ms) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.process(), 0xFFFFFFFF);
    ::WaitForSingleObject(process.process(), INFINITE);
  }
  ::GetExitCodeProcess(process.process(), &result.exit_code);

  LARGE_INTEGER size = {};
  const LARGE_INTEGER start = {};
  // The child wrote through the same inherited file object, whose position is left at the end, so
  // it is moved back to the start before reading.
  if (::GetFileSizeEx(output.get(), &size) &&
      ::SetFilePointerEx(output.get(), start, nullptr, FILE_BEGIN)) {
    result.output.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!result.output.empty() &&
        ::ReadFile(output.get(), &result.output[0], static_cast<DWORD>(result.output.size()), &read,
                   nullptr)) {
      result.output.resize(read);
    }
  }
  return result;
}

// Taken by value so it can be trimmed: "C:\d\" becomes "\"C:\d\"".
std::wstring QuotedArgument(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return L"\"" + path + L"\"";
}

ChildProcess::ChildProcess(const std::wstring& exe, const std::wstring& arguments,
                           const std::wstring& folder) {
  // `exe` is both the application name and the quoted first token; `arguments` are added as given.
  // No handles are inherited.
  std::wstring command_line = QuotedArgument(exe);
  if (!arguments.empty()) command_line += L" " + arguments;
  std::wstring current = folder;
  if (current.empty()) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    current = temp;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION raw = {};
  // On failure process_ stays empty and started() is false.
  if (::CreateProcessW(exe.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0, nullptr,
                       current.c_str(), &startup, &raw)) {
    process_ = win::ScopedProcessInformation(raw);
  }
}

// A process still running is terminated with exit code 1, and the destructor waits at most 10
// seconds for it.
ChildProcess::~ChildProcess() {
  if (running()) {
    ::TerminateProcess(process_.process(), 1);
    ::WaitForSingleObject(process_.process(), 10000);
  }
}

bool ChildProcess::running() const {
  // A zero wait times out only while the process runs; an ended process is signalled.
  return started() && ::WaitForSingleObject(process_.process(), 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitForExit(DWORD bound_ms, DWORD* exit_code) const {
  // *exit_code is left untouched when this returns false.
  if (!started() || ::WaitForSingleObject(process_.process(), bound_ms) != WAIT_OBJECT_0) {
    return false;
  }
  return ::GetExitCodeProcess(process_.process(), exit_code) != FALSE;
}

bool WaitForBothToEnd(const ChildProcess& first, const ChildProcess& second, DWORD bound_ms) {
  if (!first.started() || !second.started()) return false;
  const HANDLE both[] = {first.handle(), second.handle()};
  // bWaitAll TRUE: WAIT_OBJECT_0 comes back only once both are signalled. A process that never
  // started gives false at once.
  return ::WaitForMultipleObjects(2, both, TRUE, bound_ms) == WAIT_OBJECT_0;
}

namespace {

// Passed to CollectWindow through the LPARAM of EnumWindows. A null title or class matches
// anything.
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
  // Returning TRUE always continues the enumeration, so every top-level window is checked.
  if (owner != search->process_id) return TRUE;
  wchar_t text[512] = {};
  ::GetWindowTextW(hwnd, text, 512);
  wchar_t class_name[256] = {};
  ::GetClassNameW(hwnd, class_name, 256);
  // Exact comparison of the text as read, which holds at most 511 characters.
  if (search->title && std::wstring(text) != search->title) return TRUE;
  if (search->class_name && std::wstring(class_name) != search->class_name) return TRUE;
  search->found.push_back(hwnd);
  return TRUE;
}

HWND WaitForMatchingWindow(const ChildProcess& process, const wchar_t* title,
                           const wchar_t* class_name, bool shown, DWORD bound_ms) {
  // Unsigned subtraction of tick counts stays correct across their wrap-around.
  const DWORD start = ::GetTickCount();
  for (;;) {
    for (HWND window : WindowsOf(process.id(), title, class_name)) {
      // Candidates are checked in enumeration order. With `shown`, the first visible one is
      // returned.
      if (!shown || ::IsWindowVisible(window)) return window;
    }
    // This check comes after the search, so a matching window found in the same round is returned
    // even when the process has just ended.
    if (!process.running() || ::GetTickCount() - start > bound_ms) return nullptr;
    DWORD ignored;
    // The process ending cuts the wait short; the next round searches once more before returning
    // null.
    process.WaitForExit(50, &ignored);  // the poll interval; ends early if the process does
  }
}

}  // namespace

// EnumWindows lists only top-level windows, so child controls are never returned.
std::vector<HWND> WindowsOf(DWORD process_id, const wchar_t* title, const wchar_t* class_name) {
  WindowSearch search{process_id, title, class_name, {}};
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForWindow(const ChildProcess& process, const wchar_t* title, const wchar_t* class_name,
                   DWORD bound_ms) {
  return WaitForMatchingWindow(process, title, class_name, false, bound_ms);
}

HWND WaitForShownWindow(const ChildProcess& process, const wchar_t* title,
                        const wchar_t* class_name, DWORD bound_ms) {
  return WaitForMatchingWindow(process, title, class_name, true, bound_ms);
}

}  // namespace testutil
