#pragma once
// A fresh folder under the user's temporary folder, removed with everything in it
// (read-only entries included) when the object goes away.

#include <string>

namespace setup {
namespace testing_support {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  // The folder, ending with a backslash; empty when it could not be made.
  const std::wstring& path() const { return path_; }

  // Writes `size` bytes into a new file in the folder and returns its full path.
  std::wstring WriteFile(const std::wstring& name, unsigned size) const;

 private:
  std::wstring path_;
};

}  // namespace testing_support
}  // namespace setup
