#pragma once
// Combined files written byte by byte, independently of the code under test, so that
// readers can be fed exactly the records a test needs, lies included.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "payload/combined/combined_file.h"
#include "testutil/test_files.h"

namespace testutil {

struct CraftedEntry {
  std::wstring name;
  std::string blob;
  std::uint32_t storageFlag = 0;
  std::wstring storageKey;
  FILETIME lastWriteTime = {};
  // Written as storedSize instead of blob.size() when set.
  bool overrideStoredSize = false;
  std::uint32_t storedSize = 0;
};

// Records followed by the blobs, as an uncompressed payload.
std::string CraftPayload(const std::vector<CraftedEntry>& entries);

// One zlib stream at level 6, made with zlib's own one-shot call.
std::string ZlibCompress(const std::string& bytes);

// Head marker, header, extra block, `payload` as given, tail marker.
std::string FrameCombined(const std::string& payload, std::uint32_t entryCount,
                          std::uint32_t packed = 1, const std::string& extra = "");

// A method-1 combined file of `entries` with the given record count.
std::string CraftZlibCombined(const std::vector<CraftedEntry>& entries, std::uint32_t entryCount);

// A FILETIME from a count of 100-ns intervals.
FILETIME FileTimeOf(std::uint64_t value);
std::uint64_t FileTimeValue(const FILETIME& time);

// Last-write time of a file, or zero.
std::uint64_t LastWriteTime(const std::wstring& path);

// ReadDirectory with every record gathered into `entries`.
inline int ReadEntries(setup::CCombinedFile* combined, int method,
                       setup::CombinedDirectory* directory,
                       std::vector<setup::CombinedEntry>* entries) {
  entries->clear();
  return combined->ReadDirectory(method, directory, [entries](const setup::CombinedEntry& entry) {
    entries->push_back(entry);
  });
}

}  // namespace testutil
