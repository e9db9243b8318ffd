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

// Formats a FILETIME as "YYYY-MM-DD hh:mm:ss" with no time-zone change, so the time passed in must
// already be UTC. Answers "-" when FileTimeToSystemTime cannot convert it.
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
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (!::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &attributes)) {
    return Fail(line, L"could not read " + file);
  }
  // The record count is the file size divided by the fixed record size, rounded down, so trailing
  // bytes short of a whole record are not counted. nFileSizeHigh supplies the upper 32 bits, so
  // high 1 and low 0 is 4 GiB.
  const unsigned long long count =
      ((static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) |
       attributes.nFileSizeLow) /
      setup::kCatalogRecordSize;
  PrintOut(std::to_wstring(count) + L" records\n");
  PrintOut(L"index        size  attributes  last write (UTC)     path\n");
  // Printed as read: a catalog may hold more records than fit in memory at once.
  unsigned long long index = 0;
  const int read =
      setup::ForEachCatalogRecord(file.c_str(), [&index](const setup::CatalogRecord& record) {
        const WIN32_FIND_DATAW& found = record.findData;
        const unsigned long long size =
            (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        wchar_t row[64];
        // The columns line up with the header: index 3, size 20000 and attributes 0x20 give "    3
        // 20000    00000020  ".
        std::swprintf(row, 64, L"%5llu %11llu    %08lX  ", index++, size,
                      static_cast<unsigned long>(found.dwFileAttributes));
        // The path comes from the file, so it goes through EscapeControls before it reaches the
        // terminal.
        PrintOut(row + UtcText(found.ftLastWriteTime) + L"  " + EscapeControls(record.path) +
                 L"\n");
        return true;
      });
  // A zero result means the file was not read to its end; the rows already printed stay on the
  // output.
  if (!read) {
    return Fail(
        line, L"could not read " + file + L" whole (" + std::to_wstring(index) + L" records read)");
  }
  return kExitOk;
}

}  // namespace setuppack
