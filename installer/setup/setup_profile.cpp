/*
 * JoinFolderAndName concatenates a folder and a file name into a bounded buffer. The two profile
 * paths only supply their fixed file name to it.
 */
#include "setup/setup_profile.h"

#include <cwchar>

namespace setup {

int JoinFolderAndName(const wchar_t* folder, const wchar_t* name, wchar_t* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  out[0] = L'\0';
  if (!folder || !name) return 0;
  const int written = std::swprintf(out, static_cast<size_t>(capacity), L"%ls%ls", folder, name);
  // A negative count means the text did not fit, and the output is then cleared so no partial path
  // remains.
  if (written < 0 || written >= capacity) {
    out[0] = L'\0';
    return 0;
  }
  return 1;
}

int CSetupProfile::IconPath(const wchar_t* folder, wchar_t* out, int capacity) const {
  return JoinFolderAndName(folder, kClientExe, out, capacity);
}

int CSetupProfile::UninstallCommand(const wchar_t* folder, wchar_t* out, int capacity) const {
  return JoinFolderAndName(folder, kUninstallerExe, out, capacity);
}

}  // namespace setup
