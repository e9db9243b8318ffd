/*
 * Keeps one pending report file and an append-only log in a per-user folder. RecordReport
 * overwrites the pending file with a single formatted line. DeliverReport reads that file whole,
 * appends the bytes to the log, and deletes the pending file only after the append succeeds, so a
 * failed delivery leaves the report in place for a later call. HoldUntilAMessageIsSent is a wait
 * that an environment variable switches on.
 */
#include "install_report.h"

#include "call_journal.h"

#include <shlobj.h>
#include <win/scoped_handle.h>

#include <cstdio>
#include <string>

namespace plugins {
namespace {

// "<local app data>\Lumeno\Reports\", made when missing; empty when it cannot be had.
std::wstring ReportFolder() {
  wchar_t base[MAX_PATH];
  // CSIDL_FLAG_CREATE makes the local application data folder if it is missing; the subfolders are
  // made next.
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, base)))
    return std::wstring();
  const std::wstring folder = std::wstring(base) + L"\\Lumeno\\Reports";
  const int made = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  // An existing folder counts as success, so repeated calls work.
  if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) return std::wstring();
  return folder + L"\\";
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace

int RecordReport(DWORD result_code, LPCWSTR option, LPCWSTR action, int flag) {
  const std::wstring folder = ReportFolder();
  if (folder.empty()) return 0;
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  wchar_t fixed[96];
  std::swprintf(fixed, 96, L"result=0x%08lX", static_cast<unsigned long>(result_code));
  wchar_t time[32];
  std::swprintf(time, 32, L"%04u-%02u-%02uT%02u:%02u:%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  const std::wstring line = std::wstring(fixed) + L"|option=" + (option ? option : L"") +
                            L"|action=" + (action ? action : L"") + L"|flag=" +
                            std::to_wstring(flag) + L"|time=" + time + L"\n";
  // With CREATE_ALWAYS and no sharing, each record truncates the previous pending report, and
  // nothing else can open the file while it is written.
  win::ScopedHandle file(::CreateFileW((folder + L"pending.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The line is converted to UTF-8 before writing, and a short write answers 0.
  return file && WriteAll(file.get(), journal::Utf8(line)) ? 1 : 0;
}

int DeliverReport() {
  const std::wstring folder = ReportFolder();
  if (folder.empty()) return 0;
  const std::wstring pending_path = folder + L"pending.txt";
  std::string report;
  {
    win::ScopedHandle pending(::CreateFileW(pending_path.c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // No pending file means there is nothing to deliver.
    if (!pending) return 0;
    char buffer[4096];
    DWORD read = 0;
    // Reads 4096-byte pieces until end of file (0 bytes read) or an error. The enclosing block
    // closes the handle before DeleteFileW below.
    while (::ReadFile(pending.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
      report.append(buffer, read);
  }
  // An empty pending file is left in place and counts as no report.
  if (report.empty()) return 0;
  // OPEN_ALWAYS with FILE_APPEND_DATA creates the log on first use and always writes at its end.
  win::ScopedHandle log(::CreateFileW((folder + L"reports.log").c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
  if (!log || !WriteAll(log.get(), report)) return 0;
  ::DeleteFileW(pending_path.c_str());
  return 1;
}

void HoldUntilAMessageIsSent() {
  // A size of 0 means the variable is not set.
  if (::GetEnvironmentVariableW(L"PLUGIN_HOLD_REPORT", nullptr, 0) == 0) return;
  constexpr DWORD kBoundMs = 60000;
  // Unsigned subtraction keeps the 60-second bound correct across a GetTickCount wraparound.
  const DWORD start = ::GetTickCount();
  // Looks at the queue without handling anything in it.
  while (!(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) &&
         ::GetTickCount() - start < kBoundMs) {
    ::Sleep(10);
  }
}

}  // namespace plugins
