/*
 * Starts a child process with inherited handles for its standard streams, waits for it within a
 * time limit, and reads back everything it wrote. Output goes to a temporary file, read through
 * the same handle once the child ends; input comes from the given file or from NUL. QuotedArgument
 * prepares a path for such a command line.
 */
#include "testsupport/test_process.h"

#include "win/scoped_handle.h"

namespace setup {
namespace testutil {

ProcessResult RunProcess(const std::wstring& commandLine, const std::wstring& folder,
                         const std::wstring& stdinFile, DWORD timeoutMs) {
  ProcessResult result;
  // bInheritHandle TRUE, together with inheritance turned on in CreateProcessW, lets the child use
  // these handles.
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  // Output goes to a file that is deleted when closed: a pipe would need a reader thread
  // to keep the child from blocking. It is read back through the same handle.
  wchar_t outputPath[MAX_PATH] = {};
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  ::GetTempFileNameW(temp, L"zto", 0, outputPath);
  win::ScopedHandle output(
      ::CreateFileW(outputPath, GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  win::ScopedHandle input(
      stdinFile.empty()
          ? ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                          OPEN_EXISTING, 0, nullptr)
          : ::CreateFileW(stdinFile.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Either file failing to open leaves started false.
  if (!output || !input) return result;

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into its command-line buffer, so it gets a copy.
  std::wstring mutableLine = commandLine;
  result.started =
      ::CreateProcessW(nullptr, &mutableLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process) != FALSE;
  if (!result.started) return result;
  win::ScopedHandle processHandle(process.hProcess);
  win::ScopedHandle threadHandle(process.hThread);
  // A timed-out child is terminated with 0xFFFFFFFF and awaited, so the exit code read next is
  // final.
  if (::WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 0xFFFFFFFF);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  ::GetExitCodeProcess(process.hProcess, &result.exitCode);

  LARGE_INTEGER size = {};
  const LARGE_INTEGER start = {};
  // Rewinds first, because the child's writes moved the file position that the handle shares.
  if (::GetFileSizeEx(output.get(), &size) &&
      ::SetFilePointerEx(output.get(), start, nullptr, FILE_BEGIN)) {
    result.output.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // ReadFile may return fewer bytes than the size, hence the resize to read; an empty output
    // skips ReadFile, which would need &output[0].
    if (!result.output.empty() &&
        ::ReadFile(output.get(), &result.output[0], static_cast<DWORD>(result.output.size()), &read,
                   nullptr)) {
      result.output.resize(read);
    }
  }
  return result;
}

std::wstring QuotedArgument(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return L"\"" + path + L"\"";
}

}  // namespace testutil
}  // namespace setup
