#pragma once
// Every call into a plug-in runs with the plug-in's folder as the current directory,
// because the proxies look for the library there first; the previous current directory
// comes back afterwards.

#include "util/path_length.h"

namespace setup {

class ScopedCurrentDirectory {
 public:
  // Remembers the current directory, then makes `folder` current (when it fails, the
  // current directory simply stays).
  explicit ScopedCurrentDirectory(const wchar_t* folder);
  // Restores the remembered directory.
  ~ScopedCurrentDirectory();
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  wchar_t previous_[kMaxPathChars] = {};
  bool remembered_ = false;
};

}  // namespace setup
