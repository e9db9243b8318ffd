#pragma once
// One file queued for the next archive write.

#include <windows.h>

#include <cstdint>
#include <string>

namespace setup {

struct ArchiveItem {
  std::uint64_t size = 0;
  FILETIME creationTime = {};
  FILETIME lastAccessTime = {};
  FILETIME lastWriteTime = {};
  std::wstring itemPath;    // the path the file gets inside the archive
  std::wstring sourcePath;  // where the file is read from
  std::uint32_t attributes = 0;
};

}  // namespace setup
