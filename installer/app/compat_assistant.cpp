#include "app/compat_assistant.h"

#include <windows.h>

#include <shellapi.h>

#include "win/scoped_handle.h"

namespace setup {
namespace {

// Major version of the system, or 0 when it cannot be read.
DWORD MajorSystemVersion() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // deprecated, but the documented way for this check
#endif
  if (!::GetVersionExW(&version)) return 0;
  return version.dwMajorVersion;
}

}  // namespace

void StopCompatibilityAssistant() {
  SHELLEXECUTEINFOW execute = {};
  execute.cbSize = sizeof(execute);
  execute.fMask = SEE_MASK_NOCLOSEPROCESS;
  execute.hwnd = nullptr;
  execute.lpVerb = nullptr;
  execute.lpFile = L"sc.exe";
  // Unreadable versions count as old ones: the service is then disabled rather than stopped.
  execute.lpParameters =
      MajorSystemVersion() >= 6 ? L"stop PcaSvc" : L"config PcaSvc start=disabled";
  execute.lpDirectory = nullptr;
  execute.nShow = SW_HIDE;
  if (!::ShellExecuteExW(&execute)) return;
  win::ScopedHandle process(execute.hProcess);
  if (process) ::WaitForSingleObject(process.get(), INFINITE);
}

}  // namespace setup
