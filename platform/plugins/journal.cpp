#include "journal.h"

#include <win/scoped_handle.h>

namespace plugins {
namespace {

std::wstring EnvironmentValue(const wchar_t* name) {
  const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (needed <= 1) return std::wstring();
  std::wstring value(needed, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, &value[0], needed);
  value.resize(length < needed ? length : 0);
  return value;
}

}  // namespace

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

std::wstring CurrentDirectory() {
  const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
  if (needed <= 1) return std::wstring();
  std::wstring folder(needed, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(needed, &folder[0]);
  folder.resize(length < needed ? length : 0);
  return folder;
}

std::wstring TextArgument(LPCWSTR text) { return text ? std::wstring(text) : std::wstring(); }

void JournalCall(const wchar_t* export_name, std::initializer_list<std::wstring> arguments) {
  const std::wstring path = EnvironmentValue(L"PLUGIN_JOURNAL");
  if (path.empty()) return;

  std::wstring line = export_name;
  for (const std::wstring& argument : arguments) line += L"|" + argument;
  line += L"|cwd=" + CurrentDirectory() + L"\n";

  // One write per line on a file opened for appending, so that lines of several
  // processes never interleave.
  win::ScopedHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  const std::string utf8 = Utf8(line);
  DWORD written = 0;
  ::WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace plugins
