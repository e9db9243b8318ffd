/*
 * Classifies Windows path text without touching the file system. FindSeparator and
 * HasDriveDesignator are the basic scanners. HasLongUncPrefix and ServerShareLength build on them
 * to recognise the "\\?\UNC\" form and a complete "server\share\" part, which ParseShareRoot and
 * RootPrefixLength then combine. Either separator character is accepted everywhere, and every
 * function only reads the view it is given.
 */
#include "fsprim/path_roots.h"

namespace setup {
namespace {

constexpr std::size_t kNpos = std::wstring_view::npos;

bool IsAsciiLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool HasDriveDesignator(std::wstring_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == L':';
}

// Index of the first '\' or '/' at or after `from`, or npos; a `from` at or past the end gives
// npos.
std::size_t FindSeparator(std::wstring_view path, std::size_t from) {
  for (std::size_t i = from; i < path.size(); ++i) {
    if (IsPathSeparator(path[i])) return i;
  }
  return kNpos;
}

// "UNC" in any case followed by a separator, right behind a long-path prefix.
bool HasLongUncPrefix(std::wstring_view path) {
  // The size check guarantees indices 4 to 7 exist, so "\\?\UNC" with nothing after it does not
  // match.
  if (LongPathPrefixLength(path) == 0 || path.size() < 8) return false;
  const std::wstring_view unc = path.substr(4, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    // OR-ing 0x20 folds ASCII capitals to lower case, so "UNC", "unc" and "Unc" all match.
    if ((unc[i] | 0x20) != L"unc"[i]) return false;
  }
  return IsPathSeparator(path[7]);
}

// Length of "server\share\" starting at `start`, or 0 when either name is empty or the
// separator after the share is missing.
std::size_t ServerShareLength(std::wstring_view path, std::size_t start) {
  const std::size_t server_end = FindSeparator(path, start);
  if (server_end == kNpos || server_end == start) return 0;
  const std::size_t share_end = FindSeparator(path, server_end + 1);
  // Example "server\share\d" from 0: the server ends at 6 and the share separator is at 12, giving
  // 13.
  if (share_end == kNpos || share_end == server_end + 1) return 0;
  return share_end + 1 - start;
}

}  // namespace

std::size_t LongPathPrefixLength(std::wstring_view path) {
  const bool prefixed = path.size() >= 4 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) &&
                        path[2] == L'?' && IsPathSeparator(path[3]);
  return prefixed ? 4 : 0;
}

std::size_t FindStreamColon(std::wstring_view path) {
  std::size_t colon = kNpos;
  // Scanning starts after a drive designator, so the colon of "C:" is never taken as a stream
  // colon. Each separator forgets any colon seen so far, which leaves only the first colon of the
  // last component. Example "d:e/f:g": skip 2, the '/' at 3 resets, the colon is found at 5 and
  // 'g' follows, so the result is 5.
  for (std::size_t i = HasDriveDesignator(path) ? 2 : 0; i < path.size(); ++i) {
    if (IsPathSeparator(path[i])) {
      colon = kNpos;
    } else if (path[i] == L':' && colon == kNpos) {
      colon = i;
    }
  }
  // A trailing colon, as in "a.txt:", names no stream and yields npos.
  return colon != kNpos && colon + 1 < path.size() ? colon : kNpos;
}

bool IsDriveRoot(std::wstring_view path) {
  const std::wstring_view rest = path.substr(LongPathPrefixLength(path));
  return rest.size() == 3 && HasDriveDesignator(rest) && IsPathSeparator(rest[2]);
}

bool IsBareDrive(std::wstring_view path) {
  return HasDriveDesignator(path) &&
         (path.size() == 2 || (path.size() == 3 && IsPathSeparator(path[2])));
}

bool ParseShareRoot(std::wstring_view path, std::wstring_view* share) {
  std::size_t server_start;
  if (HasLongUncPrefix(path)) {
    server_start = 8;
  } else if (path.size() > 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) &&
             path[2] != L'.' && path[2] != L'?') {
    // Excluding '.' and '?' as the third character keeps device and long-path prefixes out of the
    // plain "\\server" form.
    server_start = 2;
  } else {
    return false;
  }
  const std::size_t server_end = FindSeparator(path, server_start);
  // Rejects an empty server name (three leading separators), a missing separator after the server,
  // and "\\server\" with nothing after it.
  if (server_end == kNpos || server_end == server_start || server_end + 1 == path.size()) {
    return false;
  }
  // Anything after the share name, even a lone trailing separator, means this is not a bare share
  // root.
  if (FindSeparator(path, server_end + 1) != kNpos) return false;
  *share = path.substr(server_end + 1);
  return true;
}

std::size_t RootPrefixLength(std::wstring_view path) {
  // Order matters here. The device prefix and the long UNC form are tested before the general long
  // prefix, and the drive form before the doubled separator. The single separator comes last
  // because every earlier separator form also starts with one.
  if (path.size() >= 4 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) && path[2] == L'.' &&
      IsPathSeparator(path[3])) {
    return 4;
  }
  if (HasLongUncPrefix(path)) {
    // Example "\\?\UNC\server\share\d": the server ends at 14 and the share separator is at 20.
    // ServerShareLength gives 13, so the total is 21.
    const std::size_t server_share = ServerShareLength(path, 8);
    return server_share == 0 ? 0 : 8 + server_share;
  }
  if (LongPathPrefixLength(path) != 0) {
    // For "\\?\C:\a\b" the first separator after the prefix is at 6, giving 7; "\\?\C:" has none
    // and gives 0.
    const std::size_t next = FindSeparator(path, 4);
    return next == kNpos ? 0 : next + 1;
  }
  if (path.size() >= 3 && HasDriveDesignator(path) && IsPathSeparator(path[2])) return 3;
  if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    const std::size_t server_share = ServerShareLength(path, 2);
    return server_share == 0 ? 0 : 2 + server_share;
  }
  if (!path.empty() && IsPathSeparator(path[0])) return 1;
  return 0;
}

}  // namespace setup
