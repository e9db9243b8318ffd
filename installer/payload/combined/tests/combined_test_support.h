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
  std::uint32_t storage_flag = 0;
  std::wstring storage_key;
  FILETIME last_write_time = {};
  // Written as the stored size instead of blob.size() when set.
  bool override_stored_size = false;
  std::uint32_t stored_size = 0;
  // Written as the file's size instead of blob.size() when set (method-2 blobs are
  // archives, not the file).
  bool override_file_size = false;
  std::uint32_t file_size = 0;
};

// Records followed by the blobs, as an uncompressed payload.
std::string CraftPayload(const std::vector<CraftedEntry>& entries);

// One zlib stream at level 6, made with zlib's own one-shot call.
std::string ZlibCompress(const std::string& bytes);

// Head marker, header and extra block; the tail marker.
std::string CombinedHead(std::uint32_t entry_count, std::uint32_t packed = 1,
                         const std::string& extra = "");
std::string CombinedTail();

// Head marker, header, extra block, `payload` as given, tail marker.
std::string FrameCombined(const std::string& payload, std::uint32_t entry_count,
                          std::uint32_t packed = 1, const std::string& extra = "");

// A method-1 combined file of `entries` with the given record count.
std::string CraftZlibCombined(const std::vector<CraftedEntry>& entries, std::uint32_t entry_count);

// One zlib stream of `mebibytes` MiB of zeros, made without the zeros ever being held:
// one fully flushed block of a MiB repeated (about a thousandth of the size).
std::string ZlibOfZeros(std::uint32_t mebibytes);

// A file of `size` bytes that holds `head` at its start and `tail` at its end, with a
// hole between them that takes no disk space.
bool WriteSparseFile(const std::wstring& path, std::uint64_t size, const std::string& head,
                     const std::string& tail);

// The installer's work folder under the current temporary folder, with its backslash,
// and what it holds (every operation must leave it as it found it).
std::wstring WorkFolder();
std::vector<std::wstring> WorkFolderEntries();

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
