#pragma once
// Owners of one work file or one work folder name: whatever the name came to hold on
// disk is removed when the owner goes, so no operation leaves work behind, whichever
// way it ends.

#include "util/path_length.h"

namespace setup {

class ScopedWorkFile {
 public:
  // A fresh work-file name with `suffix` appended (".exe" for image copies).
  explicit ScopedWorkFile(const wchar_t* suffix = L"");
  ~ScopedWorkFile();
  ScopedWorkFile(const ScopedWorkFile&) = delete;
  ScopedWorkFile& operator=(const ScopedWorkFile&) = delete;

  // False when no name could be made; the path is then empty.
  bool valid() const { return path_[0] != L'\0'; }
  const wchar_t* path() const { return path_; }

 private:
  wchar_t path_[kMaxPathChars] = {};
};

class ScopedWorkFolder {
 public:
  // A fresh work-folder name with a trailing backslash; nothing is created yet.
  ScopedWorkFolder();
  ~ScopedWorkFolder();
  ScopedWorkFolder(const ScopedWorkFolder&) = delete;
  ScopedWorkFolder& operator=(const ScopedWorkFolder&) = delete;

  // Creates the folder and its missing parents.
  bool Create();
  bool valid() const { return path_[0] != L'\0'; }
  const wchar_t* path() const { return path_; }

 private:
  wchar_t path_[kMaxPathChars] = {};
};

}  // namespace setup
