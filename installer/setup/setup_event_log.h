#pragma once
// The installer's one entry in the Windows event log (source "ZorqClient Setup").

#include <windows.h>

#include "win/replaceable_calls.h"

namespace setup {

// The event types the installer writes; each kind has its own event identifier.
enum class SetupEventKind : WORD {
  kInformation = EVENTLOG_INFORMATION_TYPE,  // event 0x6000F0F1
};

// Formats the text (at most 1023 characters) and writes one event. Nothing is written
// when the source cannot be registered; nothing is reported either way.
void ReportSetupEvent(SetupEventKind kind, const wchar_t* format, ...);

// The event-log calls ReportSetupEvent makes, with the system's signatures.
struct EventLogCalls {
  HANDLE(WINAPI* register_source)(LPCWSTR server, LPCWSTR source);
  BOOL(WINAPI* report)
  (HANDLE source, WORD type, WORD category, DWORD event_id, PSID user, WORD string_count,
   DWORD data_size, LPCWSTR* strings, LPVOID data);
  BOOL(WINAPI* deregister)(HANDLE source);
};

// The calls in force: the system's unless a test replaced them.
win::ReplaceableCalls<EventLogCalls>& EventLogCallsTable();

// Puts `calls` in force for the lifetime of the object (tests only; not thread-safe).
class ScopedEventLogCallsForTesting : public win::ReplaceableCalls<EventLogCalls>::ScopedOverride {
 public:
  explicit ScopedEventLogCallsForTesting(const EventLogCalls& calls)
      : ScopedOverride(EventLogCallsTable(), calls) {}
};

}  // namespace setup
