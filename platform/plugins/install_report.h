#pragma once
// The installation report, kept locally: InstallReport records the outcome as the
// pending report, PostInstallReport delivers it by appending it to the report log and
// clearing it. Both live in the user's local application data, "Lumeno\Reports\":
// "pending.txt" and "reports.log", one UTF-8 line per report:
//   result=0x<8 hex digits>|option=<text>|action=<text>|flag=<n>|time=<yyyy-mm-ddThh:mm:ss>

#include <windows.h>

namespace plugins {

// Replaces the pending report. Answers 1 when it was written, else 0.
int RecordReport(DWORD result_code, LPCWSTR option, LPCWSTR action, int flag);

// Appends the pending report to the log and removes it. Answers 1 when a report was
// delivered, 0 when none was pending or the log could not be written.
int DeliverReport();

// For tests of the caller's wait between the two calls: when PLUGIN_HOLD_REPORT is set,
// returns only once a message sent by another thread or process waits for the calling
// thread (at most a minute), so that the message is certain to be pending when the
// caller's wait begins. Returns at once otherwise.
void HoldUntilAMessageIsSent();

}  // namespace plugins
