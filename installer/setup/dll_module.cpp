/*
 * Resolves a plug-in library name by trying the current directory first and then falling back to
 * the user-interface folder.
 */
#include "setup/dll_module.h"

#include <shlwapi.h>

#include "setup/setup_paths.h"

namespace setup {

std::wstring CurrentDirectoryFirstPath(const wchar_t* library) {
  if (!library || !*library) return std::wstring();

  std::wstring folder;
  // With a zero-size buffer the call returns the length including the terminator, so needed > 1
  // means the directory is not empty.
  const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
  if (needed > 1) {
    folder.resize(needed);
    const DWORD length = ::GetCurrentDirectoryW(needed, &folder[0]);
    // The returned length excludes the terminator. If the directory grew between the two calls,
    // length >= needed and the folder is dropped.
    folder.resize(length < needed ? length : 0);
  }
  if (!folder.empty()) {
    if (folder.back() != L'\\') folder += L'\\';
    const std::wstring in_folder = folder + library;
    if (::PathFileExistsW(in_folder.c_str())) return in_folder;
  }
  wchar_t ui_folder[kMaxPathChars];
  if (!CSetupPaths::Instance().GetUIEngineFolder(ui_folder, kMaxPathChars)) return std::wstring();
  return std::wstring(ui_folder) + library;
}

}  // namespace setup
