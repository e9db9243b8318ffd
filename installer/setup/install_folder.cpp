/*
 * Accepts only "X:\..." drive paths with an ASCII letter, or "\\server..." paths; anything else is
 * rejected.
 */
#include "setup/install_folder.h"

#include <cwctype>

#include "fsprim/path_roots.h"

namespace setup {

bool IsFullInstallFolder(const wchar_t* folder) {
  if (!folder) return false;
  if (std::iswalpha(folder[0]) && folder[0] < 0x80 && folder[1] == L':') {
    return IsPathSeparator(folder[2]);  // "C:name" follows that drive's current directory
  }
  // Needs exactly two separators followed by a name, so "\\" alone and "\\\x" are both rejected.
  return IsPathSeparator(folder[0]) && IsPathSeparator(folder[1]) && folder[2] != L'\0' &&
         !IsPathSeparator(folder[2]);
}

}  // namespace setup
