#include "payload/combined/combined_records.h"

#include <cstring>
#include <cwchar>

#include "payload/sevenzip/item_path.h"

namespace setup {

CombinedEntry MakeCombinedEntry(std::uint32_t index, const WIN32_FIND_DATAW& findData,
                                std::uint32_t storedSize, const wchar_t* name) {
  CombinedEntry entry;
  std::memset(&entry, 0, sizeof(entry));
  entry.index = index;
  entry.creationTime = findData.ftCreationTime;
  entry.lastAccessTime = findData.ftLastAccessTime;
  entry.lastWriteTime = findData.ftLastWriteTime;
  entry.sizeHigh = findData.nFileSizeHigh;
  entry.sizeLow = findData.nFileSizeLow;
  entry.storedSize = storedSize;
  entry.storageFlag = kStoredInDataArea;
  const std::size_t length = ::wcsnlen(name, kEntryNameChars - 1);
  std::wmemcpy(entry.name, name, length);
  return entry;
}

bool IsRestorableEntryName(const CombinedEntry& entry) {
  if (::wcsnlen(entry.name, kEntryNameChars) == kEntryNameChars) return false;
  return IsContainedItemPath(entry.name);
}

bool CombinedPayloadView::Attach(const unsigned char* payload, std::size_t size,
                                 std::uint32_t entryCount) {
  payload_ = nullptr;
  dataArea_ = nullptr;
  dataSize_ = 0;
  blobOffsets_.clear();

  const std::uint64_t recordBytes = std::uint64_t{entryCount} * sizeof(CombinedEntry);
  if (size > 0xFFFFFFFFu || recordBytes > size || (size > 0 && payload == nullptr)) return false;
  const std::uint64_t dataSize = size - recordBytes;

  std::vector<std::uint32_t> offsets;
  offsets.reserve(entryCount);
  std::uint64_t offset = 0;
  for (std::uint32_t i = 0; i < entryCount; ++i) {
    std::uint32_t storedSize;
    std::memcpy(
        &storedSize,
        payload + std::size_t{i} * sizeof(CombinedEntry) + offsetof(CombinedEntry, storedSize),
        sizeof(storedSize));
    offsets.push_back(static_cast<std::uint32_t>(offset));
    offset += storedSize;
    if (offset > dataSize) return false;
  }

  payload_ = payload;
  dataArea_ = payload + recordBytes;
  dataSize_ = static_cast<std::uint32_t>(dataSize);
  blobOffsets_.swap(offsets);
  return true;
}

CombinedEntry CombinedPayloadView::Entry(std::uint32_t index) const {
  CombinedEntry entry;
  std::memcpy(&entry, payload_ + std::size_t{index} * sizeof(CombinedEntry), sizeof(entry));
  return entry;
}

const unsigned char* CombinedPayloadView::Blob(std::uint32_t index) const {
  return dataArea_ + blobOffsets_[index];
}

}  // namespace setup
