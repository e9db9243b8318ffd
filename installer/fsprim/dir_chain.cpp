#include "fsprim/dir_chain.h"

#include <string>
#include <string_view>

#include "fsprim/fs_calls.h"
#include "fsprim/path_entry.h"
#include "fsprim/path_roots.h"

namespace setup {
namespace {

constexpr std::size_t kNpos = std::wstring::npos;

std::size_t FindLastSeparator(const std::wstring& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) return i - 1;
  }
  return kNpos;
}

std::size_t FindSeparatorFrom(const std::wstring& path, std::size_t from) {
  for (std::size_t i = from; i < path.size(); ++i) {
    if (IsPathSeparator(path[i])) return i;
  }
  return kNpos;
}

// Walks up from `level` until a directory exists or could be created, leaving `level` at
// that directory. False when a file is in the way or the walk reaches the root.
bool FindCreatableAncestor(const FsCalls& calls, std::size_t root_length, std::wstring* level) {
  for (;;) {
    if (calls.create_directory(level->c_str(), nullptr)) return true;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
      PathEntryInfo existing;
      if (LookupPathEntry(level->c_str(), &existing)) {
        if (existing.IsDirectory()) return true;
        ::SetLastError(ERROR_ALREADY_EXISTS);  // a file stands where a directory should be
        return false;
      }
      // The lookup could not see it either: treat the level as missing and go up.
    }
    const std::size_t separator = FindLastSeparator(*level);
    if (separator == kNpos || separator == 0 || (separator == 1 && IsPathSeparator((*level)[0])) ||
        root_length >= separator + 1) {
      return false;
    }
    level->resize(separator);
  }
}

}  // namespace

bool MakeDirChain(const wchar_t* path) {
  const FsCalls& calls = CurrentFsCalls();
  const DWORD attributes = calls.get_file_attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return true;
  }
  if (IsDriveRoot(path)) return false;

  const std::size_t root_length = RootPrefixLength(path);
  std::wstring target(path);
  const std::size_t last_separator = FindLastSeparator(target);
  if (last_separator != kNpos && last_separator + 1 == target.size()) {
    if (target.size() == 1) return true;
    target.pop_back();
  }

  std::wstring level = target;
  if (!FindCreatableAncestor(calls, root_length, &level)) return false;

  // Create every level below the one that now exists, top down.
  while (level.size() < target.size()) {
    const std::size_t next = FindSeparatorFrom(target, level.size() + 1);
    level.assign(target, 0, next == kNpos ? target.size() : next);
    if (!calls.create_directory(level.c_str(), nullptr)) return false;
  }
  return true;
}

}  // namespace setup
