/*
 * Builds, reads and checks the fixed-size records at the start of an uncompressed payload, which
 * the data area of blobs follows in record order. CheckRecordsAt reads the records in batches and
 * requires each index to equal its position, a known storage flag, no blob for store entries and a
 * running blob total within kMaxPayloadSize. CombinedPayloadReader::Attach runs that check and
 * accepts a payload only when the blobs exactly fill what follows the records. ReadEntry and
 * CopyBlob then locate records and blobs from the data area offset it keeps.
 */
#include "payload/combined/combined_records.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include "payload/combined/file_bytes.h"
#include "payload/sevenzip/item_path.h"

namespace setup {
namespace {

// Records are read in batches of this many (about 700 KB).
constexpr std::uint32_t kRecordBatch = 1024;

std::uint32_t U32At(const unsigned char* record, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, record + offset, sizeof(value));
  return value;
}

}  // namespace

CombinedEntry MakeCombinedEntry(std::uint32_t index, const WIN32_FIND_DATAW& find_data,
                                std::uint32_t stored_size, const wchar_t* name) {
  CombinedEntry entry;
  // Zeroed whole, so the name is zero-filled past its text and the storage key stays empty.
  std::memset(&entry, 0, sizeof(entry));
  entry.index = index;
  entry.creationTime = find_data.ftCreationTime;
  entry.lastAccessTime = find_data.ftLastAccessTime;
  entry.lastWriteTime = find_data.ftLastWriteTime;
  entry.sizeHigh = find_data.nFileSizeHigh;
  entry.sizeLow = find_data.nFileSizeLow;
  entry.storedSize = stored_size;
  entry.storageFlag = kStoredInDataArea;
  // At most 259 characters are copied, so the stored name always keeps a terminator; a longer name
  // is cut short.
  const std::size_t length = ::wcsnlen(name, kEntryNameChars - 1);
  std::wmemcpy(entry.name, name, length);
  return entry;
}

bool IsRestorableEntryName(const CombinedEntry& entry) {
  // A name that fills all 260 characters has no terminator and is refused rather than read past
  // its field.
  if (::wcsnlen(entry.name, kEntryNameChars) == kEntryNameChars) return false;
  return IsContainedItemPath(entry.name);
}

std::uint64_t EntryFileSize(const CombinedEntry& entry) {
  return (std::uint64_t{entry.sizeHigh} << 32) | entry.sizeLow;
}

void EntryNameText(const CombinedEntry& entry, wchar_t (&name)[kEntryNameChars]) {
  // Copying at most 259 characters keeps the copy terminated even when the record's name is not.
  const std::size_t length = ::wcsnlen(entry.name, kEntryNameChars - 1);
  std::wmemcpy(name, entry.name, length);
  name[length] = L'\0';
}

void EntryKeyText(const CombinedEntry& entry, wchar_t (&key)[kStorageKeyChars]) {
  const std::size_t length = ::wcsnlen(entry.storageKey, kStorageKeyChars - 1);
  std::wmemcpy(key, entry.storageKey, length);
  key[length] = L'\0';
}

namespace {

bool CheckRecordBatch(const unsigned char* record_bytes, std::uint32_t first_index,
                      std::uint32_t count, std::uint64_t* blob_total) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* record = record_bytes + std::size_t{i} * sizeof(CombinedEntry);
    const std::uint32_t stored_size = U32At(record, offsetof(CombinedEntry, storedSize));
    const std::uint32_t flag = U32At(record, offsetof(CombinedEntry, storageFlag));
    // Indexes run on across batches: the third record of the second batch must carry 1024 + 2 =
    // 1026.
    if (U32At(record, offsetof(CombinedEntry, index)) != first_index + i) return false;
    if (flag != kStoredInDataArea && flag != kStoredInStore) return false;
    // Store entries have no blob, so a nonzero size would shift the offset of every later blob.
    if (flag == kStoredInStore && stored_size != 0) return false;
    *blob_total += stored_size;
    // Checked after each record, so the first record that passes the limit fails the whole check.
    if (*blob_total > kMaxPayloadSize) return false;
  }
  return true;
}

}  // namespace

bool CheckRecordsAt(HANDLE file, std::uint64_t offset, std::uint32_t count,
                    std::uint64_t* blob_total) {
  *blob_total = 0;
  std::vector<unsigned char> batch(std::size_t{kRecordBatch} * sizeof(CombinedEntry));
  for (std::uint32_t first = 0; first < count; first += kRecordBatch) {
    // The last batch takes the remainder: 2500 records are read as 1024, 1024 and 452.
    const std::uint32_t batch_count = count - first < kRecordBatch ? count - first : kRecordBatch;
    if (!ReadExactlyAt(file, offset + std::uint64_t{first} * sizeof(CombinedEntry), batch.data(),
                       std::size_t{batch_count} * sizeof(CombinedEntry)) ||
        !CheckRecordBatch(batch.data(), first, batch_count, blob_total)) {
      return false;
    }
  }
  return true;
}

bool CombinedPayloadReader::Attach(HANDLE file, std::uint64_t offset, std::uint64_t size,
                                   std::uint32_t entry_count) {
  file_ = nullptr;
  data_area_ = 0;
  entry_count_ = 0;
  data_size_ = 0;

  const std::uint64_t record_bytes = std::uint64_t{entry_count} * sizeof(CombinedEntry);
  // Checked before the subtraction below, which would otherwise wrap.
  if (size > kMaxPayloadSize || record_bytes > size) return false;
  std::uint64_t blob_total = 0;
  if (!CheckRecordsAt(file, offset, entry_count, &blob_total) ||
      blob_total != size - record_bytes) {
    return false;
  }

  file_ = file;
  data_area_ = offset + record_bytes;
  entry_count_ = entry_count;
  data_size_ = static_cast<std::uint32_t>(blob_total);
  return true;
}

bool CombinedPayloadReader::ReadEntry(std::uint32_t index, CombinedEntry* entry) const {
  if (index >= entry_count_) return false;
  // The records start where the data area starts, less the record bytes; an unattached reader has
  // no entries, so the index check above refuses every call.
  const std::uint64_t records = data_area_ - std::uint64_t{entry_count_} * sizeof(CombinedEntry);
  return ReadExactlyAt(file_, records + std::uint64_t{index} * sizeof(CombinedEntry), entry,
                       sizeof(*entry));
}

bool CombinedPayloadReader::CopyBlob(std::uint64_t data_offset, std::uint32_t length,
                                     HANDLE destination) const {
  // data_offset is relative to the start of the data area, and the blob must lie wholly inside it.
  if (data_offset + length > data_size_) return false;
  return CopyRange(file_, data_area_ + data_offset, length, destination);
}

}  // namespace setup
