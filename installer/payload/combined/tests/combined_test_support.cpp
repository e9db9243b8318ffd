/*
 * Builds combined-file bytes for tests without using the code under test. Payloads are 692-byte
 * records followed by the blobs back to back, wrapped in zlib and framed by head and tail markers.
 * ZlibOfZeros assembles a large zlib stream from one repeated flushed block and a computed
 * Adler-32. The remaining helpers make sparse files, name the work folder and convert FILETIME
 * values.
 */
#include "payload/combined/tests/combined_test_support.h"

#include <zlib.h>

#include <winioctl.h>

#include <cstring>

#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "win/scoped_handle.h"

namespace testutil {
namespace {

// The layout is the index at 0, three times at 4, the file size at 32, the stored size at 36 and
// the flag at 40. The name follows at 44 (260 UTF-16 units end at 564), then the key (64 units end
// at 692).
constexpr std::size_t kRecordSize = 692;

void PutU32(std::string* out, std::size_t offset, std::uint32_t value) {
  // The value is written little-endian, so 0x01020304 becomes the bytes 04 03 02 01.
  for (int i = 0; i < 4; ++i) (*out)[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Writes UTF-16LE with no terminator and relies on the target being zero-filled. The text must fit
// inside the string.
void PutText(std::string* out, std::size_t offset, const std::wstring& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    (*out)[offset + 2 * i] = static_cast<char>(text[i] & 0xFF);
    (*out)[offset + 2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
}

std::string Marker(const wchar_t* text) {
  // 22 bytes hold 11 UTF-16 units, one more than the 10-character markers, so a zero unit follows
  // the text.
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
    // A record's index is always its position, which the index-out-of-place test then patches.
    PutU32(&records, at, static_cast<std::uint32_t>(i));
    for (int slot = 0; slot < 3; ++slot) {
      PutU32(&records, at + 4 + 8 * slot, entry.last_write_time.dwLowDateTime);
      PutU32(&records, at + 8 + 8 * slot, entry.last_write_time.dwHighDateTime);
    }
    const std::uint32_t blob_size = static_cast<std::uint32_t>(entry.blob.size());
    PutU32(&records, at + 32, entry.override_file_size ? entry.file_size : blob_size);
    PutU32(&records, at + 36, entry.override_stored_size ? entry.stored_size : blob_size);
    PutU32(&records, at + 40, entry.storage_flag);
    // The name and key are truncated to their field widths so they cannot spill into the next
    // field.
    PutText(&records, at + 44, entry.name.substr(0, 260));
    PutText(&records, at + 564, entry.storage_key.substr(0, 64));
    data += entry.blob;
  }
  return records + data;
}

std::string ZlibCompress(const std::string& bytes) {
  // compressBound gives the worst-case output size, and the string is shrunk to the size compress2
  // reports.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), 6);
  out.resize(size);
  return out;
}

std::string CombinedHead(std::uint32_t entry_count, std::uint32_t packed,
                         const std::string& extra) {
  // The header holds the packed value, the entry count and the extra block's length, as three
  // little-endian words.
  std::string header(12, '\0');
  PutU32(&header, 0, packed);
  PutU32(&header, 4, entry_count);
  PutU32(&header, 8, static_cast<std::uint32_t>(extra.size()));
  return Marker(L"{[!CBFH!]}") + header + extra;
}

std::string CombinedTail() {
  return Marker(L"{[!CBFT!]}");
}

std::string FrameCombined(const std::string& payload, std::uint32_t entry_count,
                          std::uint32_t packed, const std::string& extra) {
  return CombinedHead(entry_count, packed, extra) + payload + CombinedTail();
}

std::string CraftZlibCombined(const std::vector<CraftedEntry>& entries, std::uint32_t entry_count) {
  return FrameCombined(ZlibCompress(CraftPayload(entries)), entry_count);
}

std::string ZlibOfZeros(std::uint32_t mebibytes) {
  const std::string zeros(1 << 20, '\0');
  z_stream stream = {};
  deflateInit(&stream, 6);
  // run makes a single deflate call and keeps only this buffer's worth, so each flushed block must
  // fit in 64 KiB.
  std::string out(1 << 16, '\0');
  const auto run = [&](int flush, const std::string& input) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    return out.substr(0, out.size() - stream.avail_out);
  };
  // A full flush forgets everything before it, so the second MiB's block is the block of
  // every later MiB as well; the first carries the two-byte header in front.
  const std::string first = run(Z_FULL_FLUSH, zeros);
  const std::string block = run(Z_FULL_FLUSH, zeros);
  // Finishing with no input emits the final block and the 4-byte Adler-32 trailer.
  std::string end = run(Z_FINISH, std::string());
  deflateEnd(&stream);
  end.resize(end.size() - 4);  // the check value of two MiB; replaced below
  std::string result = first;
  for (std::uint32_t i = 1; i < mebibytes; ++i) result += block;
  // Adler-32 of n zeros: the first sum stays 1, the second grows by 1 per byte.
  const std::uint64_t count = std::uint64_t{mebibytes} << 20;
  // For 1 MiB, the count is 1,048,576, and 1,048,576 mod 65521 is 240, so the check is 0x00F00001.
  const std::uint32_t check = static_cast<std::uint32_t>(((count % 65521) << 16) | 1);
  result += end;
  // The zlib trailer is big-endian, so the high byte goes first.
  for (int shift = 24; shift >= 0; shift -= 8) result += static_cast<char>((check >> shift) & 0xFF);
  return result;
}

bool WriteSparseFile(const std::wstring& path, std::uint64_t size, const std::string& head,
                     const std::string& tail) {
  win::ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD returned = 0;
  ::DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  DWORD written = 0;
  // The file is extended to its full size before anything is written, so the bytes between head
  // and tail stay a hole.
  if (!::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.get())) {
    return false;
  }
  LARGE_INTEGER start = {};
  if (!::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) ||
      !::WriteFile(file.get(), head.data(), static_cast<DWORD>(head.size()), &written, nullptr) ||
      written != head.size()) {
    return false;
  }
  LARGE_INTEGER tail_start;
  // tail.size() must not exceed size, or the subtraction wraps.
  tail_start.QuadPart = static_cast<LONGLONG>(size - tail.size());
  return ::SetFilePointerEx(file.get(), tail_start, nullptr, FILE_BEGIN) &&
         ::WriteFile(file.get(), tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr) &&
         written == tail.size();
}

std::wstring WorkFolder() {
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  // GetTempPathW returns a path ending in a backslash, so the folder name is appended directly.
  return std::wstring(temp) + L"Z9HJ815\\";
}

std::vector<std::wstring> WorkFolderEntries() {
  return ListTree(WorkFolder());
}

FILETIME FileTimeOf(std::uint64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  // For example, 0x0000000100000002 splits into high 1 and low 2, and FileTimeValue joins them
  // back.
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return time;
}

std::uint64_t FileTimeValue(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

std::uint64_t LastWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // A failed lookup returns 0, which looks the same as a real zero time.
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return FileTimeValue(data.ftLastWriteTime);
}

}  // namespace testutil
