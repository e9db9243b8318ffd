// catalog: the records of an uninstall catalog file.

#include <windows.h>

#include <cwchar>
#include <string>

#include "command_support.h"
#include "commands.h"
#include "console_output.h"
#include "payload/catalog/uninstall_catalog.h"

namespace setuppack {
namespace {

std::wstring UtcText(const FILETIME& time) {
  SYSTEMTIME utc;
  if (!::FileTimeToSystemTime(&time, &utc)) return L"-";
  wchar_t text[32];
  std::swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u", utc.wYear, utc.wMonth, utc.wDay,
                utc.wHour, utc.wMinute, utc.wSecond);
  return text;
}

}  // namespace

int RunCatalog(const CommandLine& line) {
  if (line.positionals.size() != 1) return UsageError(line, L"expects FILE");
  const std::wstring file = AbsolutePath(line.positionals[0]);
  if (file.empty() || !IsExistingFile(file))
    return Fail(line, L"no such file: " + line.positionals[0]);
  setup::CatalogRecords records;
  if (!setup::ReadCatalogFile(file.c_str(), &records)) {
    return Fail(line, L"could not read " + file + L" whole (" + std::to_wstring(records.size()) +
                          L" records read)");
  }
  PrintOut(std::to_wstring(records.size()) + L" records\n");
  PrintOut(L"index        size  attributes  last write (UTC)     path\n");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const WIN32_FIND_DATAW& found = records[i].findData;
    const unsigned long long size =
        (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    wchar_t row[64];
    std::swprintf(row, 64, L"%5u %11llu    %08lX  ", static_cast<unsigned>(i), size,
                  static_cast<unsigned long>(found.dwFileAttributes));
    PrintOut(row + UtcText(found.ftLastWriteTime) + L"  " + records[i].path + L"\n");
  }
  return kExitOk;
}

}  // namespace setuppack
