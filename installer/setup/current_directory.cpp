/*
 * Switches to a folder for the lifetime of a scope and switches back afterwards, but only if the
 * previous directory could be read in full.
 */
#include "setup/current_directory.h"

#include <windows.h>

namespace setup {

ScopedCurrentDirectory::ScopedCurrentDirectory(const wchar_t* folder) {
  const DWORD length = ::GetCurrentDirectoryW(kMaxPathChars, previous_);
  // A length of 0 means the call failed, and a length of kMaxPathChars or more means the path did
  // not fit; in either case nothing is restored.
  remembered_ = length > 0 && length < static_cast<DWORD>(kMaxPathChars);
  if (folder && *folder) ::SetCurrentDirectoryW(folder);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
  if (remembered_) ::SetCurrentDirectoryW(previous_);
}

}  // namespace setup
