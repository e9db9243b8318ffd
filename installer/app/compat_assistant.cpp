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

const CompatAssistantCalls* g_calls = &kPlatformCalls;

// Major version of the system, or 0 when it cannot be read.
DWORD MajorSystemVersion() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!g_calls->get_version_ex(&version)) return 0;
  return version.dwMajorVersion;
}

}  // namespace

ScopedCompatAssistantCallsForTesting::ScopedCompatAssistantCallsForTesting(
    const CompatAssistantCalls& calls)
    : previous_(g_calls) {
  g_calls = &calls;
}

ScopedCompatAssistantCallsForTesting::~ScopedCompatAssistantCallsForTesting() {
  g_calls = previous_;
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
  if (!g_calls->shell_execute_ex(&execute)) return;
  const win::ScopedHandle process(execute.hProcess);
  if (process) ::WaitForSingleObject(process.get(), INFINITE);
}

}  // namespace setup
