#pragma once
// One file queued for the next archive write.

#include <windows.h>

#include <cstdint>
#include <string>

namespace setup {

struct ArchiveItem {
  std::uint64_t size = 0;
  FILETIME creation_time = {};
  FILETIME last_access_time = {};
  FILETIME last_write_time = {};
  std::wstring item_path;    // the path the file gets inside the archive
  std::wstring source_path;  // where the file is read from
  std::uint32_t attributes = 0;
};

}  // namespace setup
