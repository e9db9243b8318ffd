/*
 * Computes the installer's folders, each built on the previous one: the local application data
 * gives the setup folder, the user-interface folder is appended to that, and 7z.dll is joined onto
 * the user-interface folder. Each folder getter creates its folder chain as it computes it.
 * PrepareStagingFolder chooses the staging folder and stores it in the single instance's
 * staging_folder_, which GetStagingFolder copies out later. Intermediate paths are built in local
 * buffers of kMaxPathChars, so a caller's buffer only has to hold the final result.
 */
#include "setup/setup_paths.h"

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <cstdarg>
#include <cwchar>

#include "setup/pump_observers.h"
#include "setup/setup_profile.h"
#include "util/file_system.h"
#include "util/file_tree.h"
#include "util/path_text.h"

namespace setup {
namespace {

constexpr wchar_t kSetupFolderFormat[] = L"%ls\\Lumeno\\Setup\\";
constexpr wchar_t kUIEngineFolderName[] = L"InstUIEngine";
constexpr wchar_t kSevenZipName[] = L"7z.dll";
constexpr wchar_t kStagingName[] = L"PreInst";
constexpr int kStagingCandidates = 100;  // "PreInst", then "PreInst1" to "PreInst99"

// Every public method checks this first, so a null buffer or a capacity of 0 or less answers 0
// without writing.
bool Usable(const wchar_t* out, int capacity) {
  return out != nullptr && capacity > 0;
}

// Copies `text` into `out` when it fits with its terminator.
int CopyOut(const wchar_t* text, wchar_t* out, int capacity) {
  const size_t length = std::wcslen(text);
  // The terminator needs one more slot: "abc" needs a capacity of 4, and with 3 the function
  // answers 0 and leaves `out` untouched.
  if (length >= static_cast<size_t>(capacity)) return 0;
  std::wmemcpy(out, text, length + 1);
  return 1;
}

// False when the text with its terminator would not fit.
bool Format(wchar_t* out, int capacity, const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vswprintf(out, static_cast<size_t>(capacity), format, arguments);
  va_end(arguments);
  // vswprintf answers a negative count when the text does not fit, and the comparison with
  // capacity keeps the terminator inside the buffer.
  return written >= 0 && written < capacity;
}

}  // namespace

CSetupPaths& CSetupPaths::Instance() {
  static CSetupPaths paths;
  return paths;
}

int CSetupPaths::GetSetupFolder(wchar_t* out, int capacity) const {
  if (!Usable(out, capacity)) return 0;
  // Zero-filling first means every early failure leaves `out` as empty text.
  std::wmemset(out, L'\0', static_cast<size_t>(capacity));
  LPITEMIDLIST items = nullptr;
  // The item list is freed with CoTaskMemFree as soon as it has been turned into a path, whether
  // or not that succeeded.
  if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_LOCAL_APPDATA, &items)) || !items) {
    return 0;
  }
  wchar_t local_app_data[MAX_PATH] = {};
  const BOOL resolved = ::SHGetPathFromIDListW(items, local_app_data);
  ::CoTaskMemFree(items);
  if (!resolved || !*local_app_data) return 0;
  if (!Format(out, capacity, kSetupFolderFormat, local_app_data)) {
    out[0] = L'\0';
    return 0;
  }
  return CreateFolderChain(out, PathLength(out));
}

int CSetupPaths::GetUIEngineFolder(wchar_t* out, int capacity) const {
  if (!GetSetupFolder(out, capacity)) return 0;
  wchar_t folder[kMaxPathChars];
  // The result is formatted into a separate buffer because `out` is also a format argument, and
  // formatting into it would overlap source and destination.
  if (!Format(folder, kMaxPathChars, L"%ls%ls\\", out, kUIEngineFolderName)) return 0;
  if (!CopyOut(folder, out, capacity)) return 0;
  return CreateFolderChain(out, PathLength(out));
}

int CSetupPaths::GetSevenZipPath(wchar_t* out, int capacity) const {
  wchar_t folder[kMaxPathChars];
  if (!Usable(out, capacity) || !GetUIEngineFolder(folder, kMaxPathChars)) return 0;
  return JoinFolderAndName(folder, kSevenZipName, out, capacity);
}

int CSetupPaths::GetSelfPath(wchar_t* out, int capacity) const {
  if (!Usable(out, capacity)) return 0;
  // On truncation GetModuleFileNameW answers the full capacity, so a length equal to capacity
  // counts as failure.
  const DWORD length = ::GetModuleFileNameW(nullptr, out, static_cast<DWORD>(capacity));
  // A path cut to the buffer is not the executable's path.
  return length > 0 && length < static_cast<DWORD>(capacity) ? 1 : 0;
}

int CSetupPaths::GetUninstallerImage(wchar_t* out, int capacity) const {
  wchar_t self[kMaxPathChars];
  if (!Usable(out, capacity) || !GetSelfPath(self, kMaxPathChars)) return 0;
  wchar_t folder[kMaxPathChars];
  // The path is copied because PathRemoveFileSpecW edits in place, and `self` is still needed for
  // the fallback.
  std::wmemcpy(folder, self, kMaxPathChars);
  ::PathRemoveFileSpecW(folder);
  wchar_t image[kMaxPathChars];
  // PathRemoveFileSpecW leaves no trailing backslash, and JoinFolderAndName only concatenates, so
  // the backslash is added first.
  if (::PathAddBackslashW(folder) &&
      JoinFolderAndName(folder, CSetupProfile::kUninstallerExe, image, kMaxPathChars) &&
      FileExists(image, PathLength(image))) {
    return CopyOut(image, out, capacity);
  }
  // The running executable is used when the join fails or Uninst.exe does not exist beside it.
  return CopyOut(self, out, capacity);
}

int CSetupPaths::PrepareStagingFolder(wchar_t* out, int capacity) {
  if (!Usable(out, capacity)) return 0;
  std::wmemset(out, L'\0', static_cast<size_t>(capacity));
  wchar_t setup_folder[kMaxPathChars];
  wchar_t base[kMaxPathChars];
  if (!GetSetupFolder(setup_folder, kMaxPathChars) ||
      !Format(base, kMaxPathChars, L"%ls%ls", setup_folder, kStagingName)) {
    return 0;
  }

  wchar_t chosen[kMaxPathChars] = {};
  if (!FolderExists(base, PathLength(base))) {
    if (!CreateFolderChain(base, PathLength(base))) return 0;
    std::wmemcpy(chosen, base, kMaxPathChars);
  } else {
    wchar_t candidate[kMaxPathChars];
    std::wmemcpy(candidate, base, kMaxPathChars);
    // With n at 0 the candidate is the base name itself. When a candidate survives removal (for
    // example because a file in it is held open), n grows and "PreInst1", then "PreInst2", and so
    // on are tried. The loop gives up after "PreInst99".
    for (int n = 0;;) {
      DeleteFolderContents(candidate, PathLength(candidate), PumpOnDelete);
      RemoveFolder(candidate);
      if (!FolderExists(candidate, PathLength(candidate))) {
        if (!CreateFolderChain(candidate, PathLength(candidate))) return 0;
        std::wmemcpy(chosen, candidate, kMaxPathChars);
        break;
      }
      if (++n >= kStagingCandidates) return 0;
      if (!Format(candidate, kMaxPathChars, L"%ls%d", base, n)) return 0;
    }
  }
  // The candidate was formatted without a trailing backslash, so one is added before it is handed
  // out.
  if (!::PathAddBackslashW(chosen) || !CopyOut(chosen, out, capacity)) {
    out[0] = L'\0';
    return 0;
  }
  // The folder is remembered only on success, so a failed call keeps the previous staging folder.
  std::wmemcpy(staging_folder_, chosen, kMaxPathChars);
  return 1;
}

int CSetupPaths::GetStagingFolder(wchar_t* out, int capacity) const {
  if (!Usable(out, capacity)) return 0;
  // staging_folder_ starts zero-filled, so before any successful preparation this copies empty
  // text and answers 1.
  return CopyOut(staging_folder_, out, capacity);
}

}  // namespace setup
