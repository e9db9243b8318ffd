/*
 * Appends the current directory as the last field of each journal line and hands the fields to the
 * shared journal writer under the PLUGIN_JOURNAL variable.
 */
#include "journal.h"

#include <vector>

#include "call_journal.h"

namespace plugins {
namespace {

// The current directory; empty when it cannot be read.
std::wstring CurrentDirectory() {
  const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
  // The first call returns the size including the terminator; 0 means failure.
  if (needed <= 1) return std::wstring();
  std::wstring folder(needed, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(needed, &folder[0]);
  // The second call returns the length without the terminator. Any result not below the buffer
  // size gives an empty folder.
  folder.resize(length < needed ? length : 0);
  return folder;
}

}  // namespace

std::wstring TextArgument(LPCWSTR text) {
  return text ? std::wstring(text) : std::wstring();
}

void JournalCall(const wchar_t* export_name, std::initializer_list<std::wstring> arguments) {
  std::vector<std::wstring> fields(arguments);
  fields.push_back(L"cwd=" + CurrentDirectory());
  journal::Append(L"PLUGIN_JOURNAL", export_name, fields);
}

}  // namespace plugins
