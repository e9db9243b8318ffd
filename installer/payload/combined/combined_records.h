#pragma once
// The directory of an uncompressed payload: entryCount records of 692 bytes followed by
// the data area, each entry's blob back to back in record order. Stored files can lie,
// so a payload is checked as a whole before any of it is used.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "payload/combined/combined_format.h"

namespace setup {

// A record for a listed file whose blob is `storedSize` bytes of the data area.
CombinedEntry MakeCombinedEntry(std::uint32_t index, const WIN32_FIND_DATAW& findData,
                                std::uint32_t storedSize, const wchar_t* name);

// True when the name is terminated inside its field and names a place below the
// destination root: relative, no drive or stream, no "." or ".." component.
bool IsRestorableEntryName(const CombinedEntry& entry);

// Read-only view of a payload held by the caller.
class CombinedPayloadView {
 public:
  // False, and the view stays empty, when the records do not fit in the payload or
  // their blobs together run past the end of the data area.
  bool Attach(const unsigned char* payload, std::size_t size, std::uint32_t entryCount);

  std::uint32_t entryCount() const { return static_cast<std::uint32_t>(blobOffsets_.size()); }
  // Bytes after the records: the sum of all blobs and any slack behind them.
  std::uint32_t dataSize() const { return dataSize_; }

  // A copy of the record, so callers never see unaligned or shared bytes.
  CombinedEntry Entry(std::uint32_t index) const;
  // Start of the entry's blob; Entry(index).storedSize bytes follow inside the payload.
  const unsigned char* Blob(std::uint32_t index) const;

 private:
  const unsigned char* payload_ = nullptr;
  const unsigned char* dataArea_ = nullptr;
  std::uint32_t dataSize_ = 0;
  std::vector<std::uint32_t> blobOffsets_;
};

}  // namespace setup
