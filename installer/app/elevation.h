#pragma once
// Elevated relaunch and the platform checks that gate it and the window-message filter.

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "win/replaceable_calls.h"

namespace setup {

// The platform calls of this file, replaceable by tests (a relaunch cannot be observed,
// and the version and elevation of a Wine process cannot be chosen).
struct ElevationCalls {
  BOOL(WINAPI* get_version_ex)(OSVERSIONINFOW*);
  BOOL(WINAPI* open_process_token)(HANDLE, DWORD, HANDLE*);
  BOOL(WINAPI* get_token_information)(HANDLE, TOKEN_INFORMATION_CLASS, void*, DWORD, DWORD*);
  BOOL(WINAPI* shell_execute_ex)(SHELLEXECUTEINFOW*);
};

// The calls in force: the platform's unless a test replaced them.
win::ReplaceableCalls<ElevationCalls>& ElevationCallsTable();

// Puts `calls` in force for the lifetime of the object (tests only; not thread-safe).
class ScopedElevationCallsForTesting
    : public win::ReplaceableCalls<ElevationCalls>::ScopedOverride {
 public:
  explicit ScopedElevationCallsForTesting(const ElevationCalls& calls)
      : ScopedOverride(ElevationCallsTable(), calls) {}
};

// The system reports major version 6 or later. False when the version cannot be read.
bool IsNt6OrLater();
// The window-message filter exists: version 6.1 or later as reported (the manifest names
// no supported systems, so newer systems report 6.2). False when unreadable.
bool IsMessageFilterAvailable();

// The process token says the process runs elevated; false when it cannot be queried.
bool IsElevated();

// Rebuilds argv[1..argc-1] as one command line that the system splits back into the same
// arguments: switches ('-' or '/' first) stay as typed, other arguments are quoted, and
// quotes and backslashes are escaped where the splitting rules need it.
std::wstring JoinArguments(int argc, const wchar_t* const* argv);

// Starts this program again with the "runas" verb and "runas <arguments>" as parameters,
// without waiting for it. FALSE when it was not started, including when the command line
// would exceed the system's limit (it is never cut short).
BOOL RelaunchElevated(const wchar_t* arguments);

// On version 6 and later, without the "runas" marker and not elevated: relaunches
// elevated and answers true (this instance must end).
bool RelaunchElevatedIfNeeded(int argc, const wchar_t* const* argv);

// Lets WM_COPYDATA, message 28 and WM_DROPFILES reach this process's windows from
// processes of lower integrity. Results are not checked.
void AllowPeerMessages();

}  // namespace setup
