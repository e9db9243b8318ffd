#pragma once
// The installer's one entry in the Windows event log (source "ZorqClient Setup").

#include <windows.h>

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

// For tests, where no event log can be read back: ReportSetupEvent makes `calls` instead
// of the system's while the object lives.
class ScopedEventLogCallsForTesting {
 public:
  explicit ScopedEventLogCallsForTesting(const EventLogCalls& calls);
  ~ScopedEventLogCallsForTesting();
  ScopedEventLogCallsForTesting(const ScopedEventLogCallsForTesting&) = delete;
  ScopedEventLogCallsForTesting& operator=(const ScopedEventLogCallsForTesting&) = delete;

 private:
  const EventLogCalls* previous_;
};

}  // namespace setup
