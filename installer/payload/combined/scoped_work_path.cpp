/*
 * Work-file and work-folder owners: the constructors only make names, and the destructors remove
 * whatever those names hold on disk.
 */
#include "payload/combined/scoped_work_path.h"

#include <cwchar>

#include "fsprim/force_delete.h"
#include "util/file_system.h"
#include "util/file_tree.h"
#include "util/path_text.h"
#include "util/work_names.h"

namespace setup {
ScopedWorkFile::ScopedWorkFile(const wchar_t* suffix) {
  wchar_t name[kMaxPathChars];
  if (!MakeWorkFileName(name)) return;
  // Name and suffix must fit with their terminator; otherwise path_ stays zeroed, valid() is false
  // and nothing is deleted later.
  if (std::wcslen(name) + std::wcslen(suffix) >= static_cast<size_t>(kMaxPathChars)) return;
  std::wcscpy(path_, name);
  std::wcscat(path_, suffix);
}

ScopedWorkFile::~ScopedWorkFile() {
  if (valid()) ForceDeleteFile(path_);
}

ScopedWorkFolder::ScopedWorkFolder() {
  // Emptied on failure so valid() rejects any partial name.
  if (!MakeWorkFolderName(path_, kMaxPathChars)) path_[0] = L'\0';
}

ScopedWorkFolder::~ScopedWorkFolder() {
  if (valid()) RemoveFolderTree(path_);
}

bool ScopedWorkFolder::Create() {
  return valid() && CreateFolderChain(path_, PathLength(path_));
}

}  // namespace setup
