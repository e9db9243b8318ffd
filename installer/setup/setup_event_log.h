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

}  // namespace setup
