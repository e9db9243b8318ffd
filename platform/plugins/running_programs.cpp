/*
 * Ends the running processes whose executable lies inside a given install folder, split into the
 * client's own executables and all others. The folder is first made full, long and
 * backslash-terminated. It is then refused when it is a drive root, contains or equals a protected
 * system, program-files or profile folder, or lies inside the Windows folder; only after that is a
 * process snapshot walked. For each process other than the caller, the image path is queried and
 * matched two ways: by case-insensitive prefix against the folder, and by file name against the
 * client list. A match is terminated and waited on.
 */
#include "running_programs.h"

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>
#include <tlhelp32.h>
#include <win/scoped_handle.h>

#include <string>
#include <vector>

namespace plugins {
namespace {

// Per-process wait after TerminateProcess; a process still alive after this long is not counted as
// ended.
constexpr DWORD kEndWaitMs = 5000;
constexpr const wchar_t* kClientImages[] = {L"Lumeno.exe", L"ZorqClient.exe"};

// Ordinal and case-insensitive, with no locale rules; a length of -1 means the string is
// null-terminated.
bool EqualNoCase(const wchar_t* a, int a_length, const wchar_t* b, int b_length) {
  return ::CompareStringOrdinal(a, a_length, b, b_length, TRUE) == CSTR_EQUAL;
}

// `path` lies inside `folder`, which ends with a backslash.
bool IsInside(const std::wstring& path, const std::wstring& folder) {
  return path.size() >= folder.size() &&
         EqualNoCase(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                     static_cast<int>(folder.size()));
}

std::wstring WithBackslash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

// Full, long form with a trailing backslash; empty when it cannot be had.
std::wstring NormalFolder(const wchar_t* folder) {
  wchar_t full[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(folder, MAX_PATH, full, nullptr);
  // GetFullPathNameW answers 0 on failure and the needed size, null included, when the buffer is
  // too small, so 260 or more means the path did not fit.
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  wchar_t long_form[MAX_PATH];
  // This call fails for a path that does not exist, and the full form is then used as it is.
  const DWORD long_length = ::GetLongPathNameW(full, long_form, MAX_PATH);
  return WithBackslash(long_length > 0 && long_length < MAX_PATH ? long_form : full);
}

std::wstring KnownFolder(int csidl) {
  wchar_t path[MAX_PATH];
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
    return std::wstring();
  return NormalFolder(path);
}

// Folders whose programs are never all ended at once: ending "everything inside" one of
// them, or inside a folder above one, would hit unrelated programs.
std::vector<std::wstring> ProtectedFolders() {
  std::vector<std::wstring> folders;
  for (const int csidl :
       {CSIDL_WINDOWS, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROFILE}) {
    folders.push_back(KnownFolder(csidl));
  }
  // The native program-files folder, which a 32-bit process is not told about otherwise.
  wchar_t native[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"ProgramW6432", native, MAX_PATH);
  if (length > 0 && length < MAX_PATH) folders.push_back(NormalFolder(native));
  return folders;
}

bool IsRefused(const std::wstring& folder) {
  if (::PathIsRootW(folder.c_str())) return true;
  // Refuses when a protected folder lies inside or equals the requested one, so a folder holding
  // the user profile, such as the users folder, is refused as well. Empty entries stand for
  // folders that could not be found and are passed over.
  for (const std::wstring& kept : ProtectedFolders())
    if (!kept.empty() && IsInside(kept, folder)) return true;
  // Nothing inside the Windows folder belongs to the product.
  const std::wstring windows = KnownFolder(CSIDL_WINDOWS);
  return !windows.empty() && IsInside(folder, windows);
}

bool IsClientImage(const std::wstring& image) {
  const wchar_t* name = ::PathFindFileNameW(image.c_str());
  for (const wchar_t* client : kClientImages)
    if (EqualNoCase(name, -1, client, -1)) return true;
  return false;
}

}  // namespace

int EndProgramsInFolder(const wchar_t* folder, ProgramSet which) {
  if (!folder || !*folder) return 0;
  const std::wstring inside = NormalFolder(folder);
  if (inside.empty() || IsRefused(inside)) return 0;

  // A snapshot of all processes at this moment; processes started after it are not seen.
  win::ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  int ended = 0;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    // The calling process is skipped even when its image lies in the folder.
    if (entry.th32ProcessID == ::GetCurrentProcessId()) continue;
    win::ScopedHandle process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                      entry.th32ProcessID));
    // Processes that cannot be opened with these rights are passed over and not counted.
    if (!process) continue;
    wchar_t image[MAX_PATH];
    DWORD size = MAX_PATH;
    // On success `size` is the number of characters written, without the terminator, and that
    // sizes `path`.
    if (!::QueryFullProcessImageNameW(process.get(), 0, image, &size)) continue;
    const std::wstring path(image, size);
    if (!IsInside(path, inside)) continue;
    // For kClient only client images go on, and for kAuxiliary only the others, so one folder can
    // be cleared in two separate passes.
    if (IsClientImage(path) != (which == ProgramSet::kClient)) continue;
    // Counted only when the process is seen gone within kEndWaitMs; a failed terminate or a slow
    // exit leaves it out of the answer.
    if (::TerminateProcess(process.get(), 1) &&
        ::WaitForSingleObject(process.get(), kEndWaitMs) == WAIT_OBJECT_0)
      ++ended;
  }
  return ended;
}

}  // namespace plugins
