#include "setup/install_folder.h"

#include <cwctype>

namespace setup {
namespace {

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

}  // namespace

bool IsFullInstallFolder(const wchar_t* folder) {
  if (!folder) return false;
  if (std::iswalpha(folder[0]) && folder[0] < 0x80 && folder[1] == L':') {
    return IsSeparator(folder[2]);  // "C:name" follows that drive's current directory
  }
  return IsSeparator(folder[0]) && IsSeparator(folder[1]) && folder[2] != L'\0' &&
         !IsSeparator(folder[2]);
}

}  // namespace setup
