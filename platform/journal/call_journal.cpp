/*
 * Writes test call journals: Append reads a file path from an environment variable, joins the
 * entry and its fields with '|', converts the line to UTF-8 with Utf8, and appends it to that file
 * in a single write.
 */
#include "call_journal.h"

#include <windows.h>

#include <win/scoped_handle.h>

namespace journal {
namespace {

std::wstring EnvironmentValue(const wchar_t* name) {
  const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
  // The required size includes the terminating NUL, so 0 (unset) and 1 (empty) both give no value.
  if (needed <= 1) return std::wstring();
  std::wstring value(needed, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, &value[0], needed);
  // When the value fits, the result is its length without the NUL. A larger result means the
  // variable grew between the calls, and the value is dropped as empty.
  value.resize(length < needed ? length : 0);
  return value;
}

}  // namespace

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  // A failed conversion gives 0 bytes and so an empty string.
  std::string utf8(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

void Append(const wchar_t* variable, const std::wstring& entry,
            const std::vector<std::wstring>& fields) {
  const std::wstring path = EnvironmentValue(variable);
  if (path.empty()) return;

  std::wstring line = entry;
  for (const std::wstring& field : fields) line += L"|" + field;
  line += L"\n";

  // One write per line on a file opened for appending, so that lines of several
  // processes never interleave.
  win::ScopedHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  // A file that cannot be opened drops the line without any report.
  if (!file) return;
  const std::string utf8 = Utf8(line);
  DWORD written = 0;
  ::WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace journal
