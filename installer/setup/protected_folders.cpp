/*
 * Decides whether a folder must be kept from deletion by canonicalising it and comparing it with
 * roots and a list of well-known folders. Canonical makes every path full, long,
 * backslash-separated and free of trailing separators, so Contains can compare by case-insensitive
 * prefix plus a separator boundary. The list is gathered afresh on each IsProtectedFolder call
 * from the shell, the environment and the profiles directory.
 */
#include "setup/protected_folders.h"

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>
#include <userenv.h>

#include <string>
#include <vector>

#include "fsprim/path_roots.h"

namespace setup {
namespace {

// Full, long form without a trailing separator; empty when it cannot be made.
std::wstring Canonical(const wchar_t* path) {
  wchar_t full[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(path, MAX_PATH, full, nullptr);
  // A zero length means failure and a length of MAX_PATH or more means the buffer was too small;
  // either gives empty text, which IsProtectedFolder treats as protected.
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  wchar_t longer[MAX_PATH];
  const DWORD long_length = ::GetLongPathNameW(full, longer, MAX_PATH);
  // GetLongPathNameW fails for a path that does not exist, so the full form is kept then.
  std::wstring result = long_length > 0 && long_length < MAX_PATH ? longer : full;
  while (result.size() > 1 && IsPathSeparator(result.back())) result.pop_back();
  for (wchar_t& c : result) {
    if (c == L'/') c = L'\\';
  }
  return result;
}

bool SameText(const std::wstring& a, const std::wstring& b, size_t length) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(length), b.c_str(),
                                static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

// `folder` is `known` or one of its ancestors.
bool Contains(const std::wstring& folder, const std::wstring& known) {
  if (known.size() < folder.size()) return false;
  if (!SameText(folder, known, folder.size())) return false;
  // The boundary check keeps "C:\Prog" from matching "C:\Program Files": the next character of the
  // known folder must be a backslash. Example: folder "C:\Users" contains known
  // "C:\Users\Public\Documents".
  return known.size() == folder.size() || known[folder.size()] == L'\\';
}

std::vector<std::wstring> WellKnownFolders() {
  static constexpr int kShellFolders[] = {
      CSIDL_WINDOWS,          CSIDL_SYSTEM,           CSIDL_SYSTEMX86,
      CSIDL_PROGRAM_FILES,    CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
      CSIDL_PROFILE,          CSIDL_APPDATA,          CSIDL_LOCAL_APPDATA,
      CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,         CSIDL_COMMON_APPDATA};
  // The 64-bit program-files roots are only named by the environment in a 32-bit process.
  static constexpr const wchar_t* kVariables[] = {L"ProgramW6432", L"CommonProgramW6432",
                                                  L"SystemRoot"};
  std::vector<std::wstring> folders;
  for (const int id : kShellFolders) {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path)) && *path) {
      folders.push_back(Canonical(path));
    }
  }
  for (const wchar_t* name : kVariables) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) folders.push_back(Canonical(path));
  }
  // The folder holding every user's profile.
  wchar_t profiles[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (::GetProfilesDirectoryW(profiles, &size)) folders.push_back(Canonical(profiles));
  return folders;
}

}  // namespace

bool IsProtectedFolder(const wchar_t* folder) {
  if (!folder || !*folder) return true;
  const std::wstring canonical = Canonical(folder);
  if (canonical.empty()) return true;
  if (RootPrefixLength(canonical + L"\\") >= canonical.size() + 1 || IsBareDrive(canonical)) {
    return true;
  }
  std::wstring_view share;
  if (ParseShareRoot(canonical, &share)) return true;
  for (const std::wstring& known : WellKnownFolders()) {
    if (!known.empty() && Contains(canonical, known)) return true;
  }
  return false;
}

}  // namespace setup
