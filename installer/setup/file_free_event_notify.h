#pragma once
// The file-event sink of the removal of a previous installation: told about every file
// before it is deleted, so that the receiver can keep the window responsive.

#include <cstdint>

namespace setup {

class IFileFreeEventNotify {
 public:
  // The file's full path, its size, and the sum of the sizes of all files of the pass.
  virtual void OnFileFree(const wchar_t* path, std::uint64_t size, std::uint64_t total) = 0;

 protected:
  ~IFileFreeEventNotify() = default;
};

}  // namespace setup
