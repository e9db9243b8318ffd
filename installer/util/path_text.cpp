#include "util/path_text.h"

#include <windows.h>

#include <shlwapi.h>

#include <cwchar>

#include "util/path_buffer.h"
#include "util/path_length.h"

namespace setup {

int PathLength(const wchar_t* path) {
  return static_cast<int>(::wcsnlen(path, kMaxPathChars));
}

int AddTrailingBackslash(wchar_t* path, int capacity) {
  if (path == nullptr || capacity <= 0) return 0;
  const size_t length = ::wcsnlen(path, static_cast<size_t>(capacity));
  if (length == static_cast<size_t>(capacity)) return 0;  // no terminator inside the buffer
  if (length == 0) return 0;
  const wchar_t last = path[length - 1];
  if (last == L'\\' || last == L'/') return 1;
  if (length + 1 >= static_cast<size_t>(capacity)) return 0;
  path[length] = L'\\';
  path[length + 1] = L'\0';
  return 1;
}

int FolderPart(const wchar_t* path, wchar_t* out) {
  if (out == nullptr) return 0;
  out[0] = L'\0';
  PathBuffer copy;
  if (!copy.Assign(path)) return 0;
  // The last component by position, so a name that also occurs earlier in the path
  // ("...\data\a") does not cut the path short.
  const wchar_t* name = ::PathFindFileNameW(copy.c_str());
  const size_t folder_length = static_cast<size_t>(name - copy.c_str());
  std::wmemcpy(out, copy.c_str(), folder_length);
  out[folder_length] = L'\0';
  return 1;
}

int FileNamePart(const wchar_t* path, wchar_t* out, int capacity) {
  if (out == nullptr || capacity <= 0) return 0;
  out[0] = L'\0';
  PathBuffer copy;
  if (!copy.Assign(path)) return 0;
  ::PathRemoveBackslashW(copy.data());
  copy.SyncLength();
  const wchar_t* name = ::PathFindFileNameW(copy.c_str());
  const size_t name_length = copy.length() - static_cast<size_t>(name - copy.c_str());
  if (name_length >= static_cast<size_t>(capacity)) return 0;
  std::wmemcpy(out, name, name_length + 1);
  return name != copy.c_str() ? 1 : 0;
}

int RelativePart(const wchar_t* full_path, const wchar_t* root, wchar_t* out) {
  if (out == nullptr) return 0;
  out[0] = L'\0';
  PathBuffer copy;
  if (root == nullptr || !copy.Assign(full_path)) return 0;
  const wchar_t* found = std::wcsstr(copy.c_str(), root);
  if (found == nullptr) return 0;
  // The copy holds at most kMaxPathChars - 1 characters, so the rest always fits.
  const wchar_t* rest = found + std::wcslen(root);
  std::wmemcpy(out, rest, std::wcslen(rest) + 1);
  return 1;
}

int WideToAnsiPath(const wchar_t* path, char* out) {
  if (out == nullptr) return 0;
  out[0] = '\0';
  if (path == nullptr) return 0;
  if (::WideCharToMultiByte(CP_ACP, 0, path, -1, out, kMaxPathChars, nullptr, nullptr) == 0) {
    out[0] = '\0';  // too long for the buffer: nothing rather than a cut path
    return 0;
  }
  return 1;
}

}  // namespace setup
