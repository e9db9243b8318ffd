#pragma once
// The directory of an uncompressed payload: entryCount records of 692 bytes followed by
// the data area, each entry's blob back to back in record order. Stored files can lie,
// so a payload is checked as a whole before any of it is used, and it is read from its
// file piece by piece: a payload may be larger than the address space.

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "payload/combined/combined_format.h"

namespace setup {

// Payloads, and with them every size that the format stores, stay below 4 GiB.
constexpr std::uint64_t kMaxPayloadSize = 0xFFFFFFFFu;

// A record for a listed file whose blob is `stored_size` bytes of the data area.
CombinedEntry MakeCombinedEntry(std::uint32_t index, const WIN32_FIND_DATAW& find_data,
                                std::uint32_t stored_size, const wchar_t* name);

// True when the name is terminated inside its field and names a place below the
// destination root: relative, no drive or stream, no "." or ".." component.
bool IsRestorableEntryName(const CombinedEntry& entry);

// The size of the file the entry was packed from.
std::uint64_t EntryFileSize(const CombinedEntry& entry);

// The entry's name (or store key) as text, terminated even when the field is not.
void EntryNameText(const CombinedEntry& entry, wchar_t (&name)[kEntryNameChars]);
void EntryKeyText(const CombinedEntry& entry, wchar_t (&key)[kStorageKeyChars]);

// Checks what the records alone can tell: each index is its position, the storage flag
// is known, a store entry has no blob, and the blobs together stay within the format's
// sizes. Reads the `count` records at `offset` of `file` in batches; `blob_total`
// receives the sum of their stored sizes.
bool CheckRecordsAt(HANDLE file, std::uint64_t offset, std::uint32_t count,
                    std::uint64_t* blob_total);

// Read-only view of an uncompressed payload held in a file (not owned): `size` bytes
// from `offset` on.
class CombinedPayloadReader {
 public:
  // False, and the reader stays empty, unless the records fit in the payload, pass
  // CheckRecords, and their blobs fill the data area exactly: no byte of it is left to
  // no record, none is claimed twice, none lies past its end.
  bool Attach(HANDLE file, std::uint64_t offset, std::uint64_t size, std::uint32_t entry_count);

  std::uint32_t entry_count() const { return entry_count_; }
  // Bytes after the records: the sum of all blobs.
  std::uint32_t data_size() const { return data_size_; }

  // Reads the record at `index` (below entry_count()).
  bool ReadEntry(std::uint32_t index, CombinedEntry* entry) const;
  // Copies `length` bytes of the data area from `data_offset` on to `destination`.
  bool CopyBlob(std::uint64_t data_offset, std::uint32_t length, HANDLE destination) const;

 private:
  HANDLE file_ = nullptr;
  std::uint64_t data_area_ = 0;
  std::uint32_t entry_count_ = 0;
  std::uint32_t data_size_ = 0;
};

}  // namespace setup
