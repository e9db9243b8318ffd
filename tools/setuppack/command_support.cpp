/*
 * Shared helpers for the commands. They report failures with their exit codes, turn command-line
 * paths into absolute ones bounded by setup::kMaxPathChars, check what a path names on disk, and
 * read the --method and --7z options.
 */
#include "command_support.h"

#include <windows.h>

#include "commands.h"
#include "console_output.h"
#include "util/path_length.h"

namespace setuppack {

int Fail(const CommandLine& line, const std::wstring& message) {
  PrintError(L"SetupPack " + line.command + L": " + message + L"\n");
  return kExitFailed;
}

int UsageError(const CommandLine& line, const std::wstring& message) {
  // Prints through Fail but answers kExitUsage, so both kinds of error share one message format
  // and only the exit code differs.
  Fail(line, message + L" (SetupPack help shows the usage)");
  return kExitUsage;
}

std::wstring AbsolutePath(const std::wstring& path) {
  if (path.empty()) return L"";
  wchar_t full[setup::kMaxPathChars];
  // GetFullPathNameW does not touch the disk. On success it answers the length without the
  // terminator; when the buffer is too small it answers the size it needs, which is at least the
  // buffer size, so this one check catches both failure and overflow.
  const DWORD length = ::GetFullPathNameW(path.c_str(), setup::kMaxPathChars, full, nullptr);
  if (length == 0 || length >= static_cast<DWORD>(setup::kMaxPathChars)) return L"";
  return std::wstring(full, length);
}

std::wstring AbsoluteFolder(const std::wstring& path) {
  std::wstring folder = AbsolutePath(path);
  if (folder.empty()) return folder;
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  // The added backslash can push a path that AbsolutePath accepted over the limit, so the length
  // is checked again.
  return folder.size() < static_cast<std::size_t>(setup::kMaxPathChars) ? folder : L"";
}

bool IsExistingFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadMethod(const CommandLine& line, int* method) {
  const auto found = line.values.find(L"method");
  if (found == line.values.end()) return false;
  if (found->second == L"1") {
    *method = 1;
  } else if (found->second == L"2") {
    *method = 2;
  } else {
    // Only the exact texts "1" and "2" pass; "01" or " 2" fail, and *method is left as it was.
    return false;
  }
  return true;
}

std::wstring SevenZipDll(const CommandLine& line) {
  const auto given = line.values.find(L"7z");
  if (given != line.values.end()) return AbsolutePath(given->second);
  wchar_t program[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring folder(program, length);
  // find_last_of answers npos when there is no separator, and npos + 1 wraps to 0, which gives
  // just "7z.dll".
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"7z.dll";
}

}  // namespace setuppack
