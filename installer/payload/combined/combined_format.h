#pragma once
// On-disk layout of a combined file: head marker, header, extra block, payload, tail
// marker. Integers are little-endian and text is UTF-16LE, which is what these structs
// are in memory on Windows; their sizes are fixed by stored files.

#include <windows.h>

#include <cstdint>

namespace setup {

// Ten characters and a terminator each: 22 bytes.
constexpr wchar_t kCombinedHeadMarker[] = L"{[!CBFH!]}";
constexpr wchar_t kCombinedTailMarker[] = L"{[!CBFT!]}";
constexpr std::uint32_t kCombinedMarkerSize = sizeof(kCombinedHeadMarker);
static_assert(kCombinedMarkerSize == 22, "markers are stored with their terminator");

struct CombinedHeader {
  std::uint32_t packed;      // 1: the payload is compressed by the caller's method
  std::uint32_t entryCount;  // number of CombinedEntry records
  std::uint32_t extraSize;   // bytes of the opaque extra block after the header
};
static_assert(sizeof(CombinedHeader) == 12, "CombinedHeader is stored");

constexpr std::uint32_t kCombinedHeaderOffset = kCombinedMarkerSize;
constexpr std::uint32_t kCombinedExtraOffset = kCombinedHeaderOffset + sizeof(CombinedHeader);

constexpr int kEntryNameChars = 260;
constexpr int kStorageKeyChars = 64;

// One directory record of the uncompressed payload. No attributes are kept: the first
// field is the entry's position.
struct CombinedEntry {
  std::uint32_t index;
  FILETIME creationTime;
  FILETIME lastAccessTime;
  FILETIME lastWriteTime;
  std::uint32_t sizeHigh;  // size of the file before packing
  std::uint32_t sizeLow;
  std::uint32_t storedSize;       // length of the entry's blob in the data area
  std::uint32_t storageFlag;      // kStoredInStore: content comes from the storage store
  wchar_t name[kEntryNameChars];  // relative path, backslash-separated, zero-filled
  wchar_t storageKey[kStorageKeyChars];
};
static_assert(sizeof(CombinedEntry) == 692, "CombinedEntry is stored");

constexpr std::uint32_t kStoredInDataArea = 0;
constexpr std::uint32_t kStoredInStore = 1;

// Payload compression methods; the file does not record which one was used.
constexpr int kMethodZlib = 1;
constexpr int kMethodSevenZip = 2;

}  // namespace setup
