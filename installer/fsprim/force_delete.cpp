/*
 * Deletes a file through the replaceable call table, first clearing a read-only bit on a
 * non-directory; if clearing fails, no delete is attempted.
 */
#include "fsprim/force_delete.h"

#include "fsprim/fs_calls.h"

namespace setup {

bool ForceDeleteFile(const wchar_t* path) {
  const FsCalls& calls = CurrentFsCalls();
  const DWORD attributes = calls.get_file_attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
      (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    if (!calls.set_file_attributes(path, attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}))
      return false;
  }
  return calls.delete_file(path) != FALSE;
}

}  // namespace setup
