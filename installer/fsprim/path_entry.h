#pragma once
// Turning a path into a file-information record: ordinary files and folders, drive and
// share roots, and named data streams ("name:stream", "name:stream:$DATA", "name::$DATA").

#include <windows.h>

#include <cstdint>
#include <string>

namespace setup {

struct PathEntryInfo {
  std::uint64_t size = 0;
  FILETIME creation_time = {};
  FILETIME last_access_time = {};
  FILETIME last_write_time = {};
  DWORD attributes = 0;
  bool is_alt_stream = false;  // the record describes a named data stream of a file
  std::wstring name;           // final component as the file system spells it

  void Clear();
  bool IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// True and a filled record when something is at `path`; false otherwise, with the
// thread's last error saying why. A failed lookup may leave the record partly filled.
bool LookupPathEntry(const wchar_t* path, PathEntryInfo* info);

}  // namespace setup
