#include "app/compat_assistant.h"

#include "win/scoped_handle.h"

namespace setup {
namespace {

#ifdef _MSC_VER
#pragma warning(push)
#pragma warning(disable : 4996)  // GetVersionExW: deprecated, but the documented way here
#endif
const CompatAssistantCalls kPlatformCalls = {&::GetVersionExW, &::ShellExecuteExW};
#ifdef _MSC_VER
#pragma warning(pop)
#endif

// Major version of the system, or 0 when it cannot be read.
DWORD MajorSystemVersion() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!CompatAssistantCallsTable()->get_version_ex(&version)) return 0;
  return version.dwMajorVersion;
}

}  // namespace

win::ReplaceableCalls<CompatAssistantCalls>& CompatAssistantCallsTable() {
  static win::ReplaceableCalls<CompatAssistantCalls> table(&kPlatformCalls);
  return table;
}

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
  if (!CompatAssistantCallsTable()->shell_execute_ex(&execute)) return;
  const win::ScopedHandle process(execute.hProcess);
  if (process) ::WaitForSingleObject(process.get(), INFINITE);
}

}  // namespace setup
