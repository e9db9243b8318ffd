#include "payload/combined/tests/combined_test_support.h"

#include <zlib.h>

#include <cstring>

#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "win/scoped_handle.h"

namespace testutil {
namespace {

constexpr std::size_t kRecordSize = 692;

void PutU32(std::string* out, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) (*out)[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutText(std::string* out, std::size_t offset, const std::wstring& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    (*out)[offset + 2 * i] = static_cast<char>(text[i] & 0xFF);
    (*out)[offset + 2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
}

std::string Marker(const wchar_t* text) {
  std::string marker(22, '\0');
  PutText(&marker, 0, text);
  return marker;
}

}  // namespace

std::string CraftPayload(const std::vector<CraftedEntry>& entries) {
  std::string records(entries.size() * kRecordSize, '\0');
  std::string data;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CraftedEntry& entry = entries[i];
    const std::size_t at = i * kRecordSize;
    PutU32(&records, at, static_cast<std::uint32_t>(i));
    for (int slot = 0; slot < 3; ++slot) {
      PutU32(&records, at + 4 + 8 * slot, entry.lastWriteTime.dwLowDateTime);
      PutU32(&records, at + 8 + 8 * slot, entry.lastWriteTime.dwHighDateTime);
    }
    PutU32(&records, at + 32, static_cast<std::uint32_t>(entry.blob.size()));
    PutU32(&records, at + 36,
           entry.overrideStoredSize ? entry.storedSize
                                    : static_cast<std::uint32_t>(entry.blob.size()));
    PutU32(&records, at + 40, entry.storageFlag);
    PutText(&records, at + 44, entry.name.substr(0, 260));
    PutText(&records, at + 564, entry.storageKey.substr(0, 64));
    data += entry.blob;
  }
  return records + data;
}

std::string ZlibCompress(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), 6);
  out.resize(size);
  return out;
}

std::string FrameCombined(const std::string& payload, std::uint32_t entryCount,
                          std::uint32_t packed, const std::string& extra) {
  std::string header(12, '\0');
  PutU32(&header, 0, packed);
  PutU32(&header, 4, entryCount);
  PutU32(&header, 8, static_cast<std::uint32_t>(extra.size()));
  return Marker(L"{[!CBFH!]}") + header + extra + payload + Marker(L"{[!CBFT!]}");
}

std::string CraftZlibCombined(const std::vector<CraftedEntry>& entries, std::uint32_t entryCount) {
  return FrameCombined(ZlibCompress(CraftPayload(entries)), entryCount);
}

FILETIME FileTimeOf(std::uint64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return time;
}

std::uint64_t FileTimeValue(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

std::uint64_t LastWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return FileTimeValue(data.ftLastWriteTime);
}

}  // namespace testutil
