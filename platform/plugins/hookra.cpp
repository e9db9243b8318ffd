// Hookra.dll: stops running client programs, keeps launch entries and the installation
// report. Every export first writes its call to the journal (journal.h).

#include <windows.h>

#include <cstdio>
#include <string>

#include "install_report.h"
#include "journal.h"
#include "launch_entries.h"
#include "running_programs.h"

namespace {

// Formats 0x plus eight uppercase hex digits, so 255 becomes "0x000000FF"; 16 characters hold
// those 10 and the terminator.
std::wstring Hex(DWORD value) {
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(value));
  return text;
}

}  // namespace

extern "C" {

int WINAPI InstallReport(DWORD result_code, LPCWSTR option, LPCWSTR action, int flag) {
  plugins::JournalCall(L"InstallReport", {Hex(result_code), plugins::TextArgument(option),
                                          plugins::TextArgument(action), std::to_wstring(flag)});
  // Records the report first, then may wait in HoldUntilAMessageIsSent before answering
  // RecordReport's 1 or 0.
  const int recorded = plugins::RecordReport(result_code, option, action, flag);
  plugins::HoldUntilAMessageIsSent();
  return recorded;
}

int WINAPI PostInstallReport() {
  plugins::JournalCall(L"PostInstallReport", {});
  // Answers DeliverReport's 1 or 0.
  return plugins::DeliverReport();
}

int WINAPI TermRunningInstance(LPCWSTR folder) {
  plugins::JournalCall(L"TermRunningInstance", {plugins::TextArgument(folder)});
  // The two terminate exports differ only in which program set they end.
  return plugins::EndProgramsInFolder(folder, plugins::ProgramSet::kClient);
}

int WINAPI TermAuxiliaryInstance(LPCWSTR folder) {
  plugins::JournalCall(L"TermAuxiliaryInstance", {plugins::TextArgument(folder)});
  return plugins::EndProgramsInFolder(folder, plugins::ProgramSet::kAuxiliary);
}

int WINAPI CreateQuickLaunchCC(int kind, LPCWSTR folder, LPCWSTR exe_name) {
  plugins::JournalCall(
      L"CreateQuickLaunchCC",
      {std::to_wstring(kind), plugins::TextArgument(folder), plugins::TextArgument(exe_name)});
  // kind is a bit set of entry types, and the answer is how many entries were made.
  return plugins::CreateLaunchEntries(kind, folder, exe_name);
}

// The folder is journalled only: entries are found by their name.
int WINAPI DestroyQuickLaunchCC(int kind, LPCWSTR folder, LPCWSTR exe_name) {
  plugins::JournalCall(
      L"DestroyQuickLaunchCC",
      {std::to_wstring(kind), plugins::TextArgument(folder), plugins::TextArgument(exe_name)});
  // Answers how many entries were removed.
  return plugins::DestroyLaunchEntries(kind, exe_name);
}

}  // extern "C"
