/*
 * Formats a message into a fixed buffer and writes it as one event through the table of event-log
 * calls. The table holds the system functions unless a test has put others in force. Each report
 * registers the source, reports and deregisters, so no handle outlives the call.
 */
#include "setup/setup_event_log.h"

#include <windows.h>

#include <cstdarg>
#include <cwchar>

namespace setup {
namespace {

constexpr wchar_t kEventSource[] = L"ZorqClient Setup";
constexpr DWORD kInformationEventId = 0x6000F0F1;
constexpr int kTextChars = 1024;

constexpr EventLogCalls kSystemCalls = {&::RegisterEventSourceW, &::ReportEventW,
                                        &::DeregisterEventSource};

}  // namespace

win::ReplaceableCalls<EventLogCalls>& EventLogCallsTable() {
  // Built on first use, and points at the system calls until a ScopedEventLogCallsForTesting
  // replaces them.
  static win::ReplaceableCalls<EventLogCalls> table(&kSystemCalls);
  return table;
}

void ReportSetupEvent(SetupEventKind kind, const wchar_t* format, ...) {
  if (!format) return;
  wchar_t text[kTextChars] = {};
  va_list arguments;
  va_start(arguments, format);
  // A text that does not fit is cut to what fits.
  if (std::vswprintf(text, kTextChars, format, arguments) < 0) text[kTextChars - 1] = L'\0';
  va_end(arguments);

  // When registration fails the formatted text is dropped silently.
  const HANDLE source = EventLogCallsTable()->register_source(nullptr, kEventSource);
  if (!source) return;
  const wchar_t* strings[] = {text};
  EventLogCallsTable()->report(source, static_cast<WORD>(kind), 0, kInformationEventId, nullptr, 1,
                               0, strings, nullptr);
  // Runs whatever the report returned, so the handle is always released.
  EventLogCallsTable()->deregister(source);
}

}  // namespace setup
