#pragma once
// Keeps the Program Compatibility Assistant from interfering with the installation.

#include <windows.h>

#include <shellapi.h>

#include "win/replaceable_calls.h"

namespace setup {

// Runs "sc.exe" hidden ("stop PcaSvc" on version 6 and later, otherwise
// "config PcaSvc start=disabled") and waits for it. Errors are ignored.
void StopCompatibilityAssistant();

// The platform calls of StopCompatibilityAssistant, replaceable by tests: the version a
// Wine process reports cannot be chosen, and the service tool's start cannot be observed.
struct CompatAssistantCalls {
  BOOL(WINAPI* get_version_ex)(OSVERSIONINFOW*);
  BOOL(WINAPI* shell_execute_ex)(SHELLEXECUTEINFOW*);
};

// The calls in force: the platform's unless a test replaced them.
win::ReplaceableCalls<CompatAssistantCalls>& CompatAssistantCallsTable();

// Puts `calls` in force for the lifetime of the object (tests only; not thread-safe).
class ScopedCompatAssistantCallsForTesting
    : public win::ReplaceableCalls<CompatAssistantCalls>::ScopedOverride {
 public:
  explicit ScopedCompatAssistantCallsForTesting(const CompatAssistantCalls& calls)
      : ScopedOverride(CompatAssistantCallsTable(), calls) {}
};

}  // namespace setup
