#pragma once
// Pure classification of Windows path text: data-stream colons, drive and share roots,
// and how much of a path is a root that cannot be created. Both '\\' and '/' separate.

#include <cstddef>
#include <string_view>

namespace setup {

inline bool IsPathSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// 4 for a leading long-path prefix (separator, separator, '?', separator), else 0.
std::size_t LongPathPrefixLength(std::wstring_view path);

// Index of the colon that starts a data-stream name ("file:stream"): the first colon
// after the last separator, ignoring a leading drive designator, with at least one
// character after it. npos when the path names no stream.
std::size_t FindStreamColon(std::wstring_view path);

// "C:\" (or "C:/"), optionally behind a long-path prefix.
bool IsDriveRoot(std::wstring_view path);

// "C:" or "C:\" (or "C:/") and nothing more.
bool IsBareDrive(std::wstring_view path);

// "\\server\share" or "\\?\UNC\server\share" with nothing after the share name. On a
// match `share` receives the share name (pointing into `path`).
bool ParseShareRoot(std::wstring_view path, std::wstring_view* share);

// Length of the leading part of `path` that names a root rather than a directory that
// could be created: "\\.\", "\\?\UNC\server\share\", "\\?\C:\", "C:\",
// "\\server\share\", a single leading separator. 0 for a relative path and for a
// server/share part that is not complete.
std::size_t RootPrefixLength(std::wstring_view path);

}  // namespace setup
