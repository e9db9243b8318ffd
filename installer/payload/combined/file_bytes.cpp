/*
 * Chunked Windows file I/O for building and reading payloads. Each loop moves at most kCopyChunk
 * bytes per call, so a size_t or 64-bit count never has to fit one DWORD, and copies pass through
 * a buffer of bounded size. Each read or write loop returns false on a failed call or on one that
 * moves zero bytes, since a zero-byte transfer would otherwise loop forever.
 */
#include "payload/combined/file_bytes.h"

#include <cwchar>
#include <new>

#include "util/file_system.h"
#include "util/path_length.h"
#include "util/path_text.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

// 1 MiB per call: a 2.5 MiB transfer goes as 1 MiB, 1 MiB and 0.5 MiB.
constexpr DWORD kCopyChunk = 1 << 20;

win::ScopedHandle OpenExistingForRead(const wchar_t* path) {
  return win::ScopedHandle(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

bool WriteAll(HANDLE file, const void* data, std::size_t size) {
  const unsigned char* next = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const DWORD piece = size > kCopyChunk ? kCopyChunk : static_cast<DWORD>(size);
    DWORD written = 0;
    // A zero-byte write makes no progress, so it ends the loop as a failure.
    if (!::WriteFile(file, next, piece, &written, nullptr) || written == 0) return false;
    next += written;
    size -= written;
  }
  return true;
}

bool ReadExactlyAt(HANDLE file, std::uint64_t offset, void* data, std::size_t size) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  // The read always starts from an explicit seek, so it leaves the file pointer after the bytes
  // read; a caller relying on the current position afterwards must seek again.
  if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
  unsigned char* next = static_cast<unsigned char*>(data);
  while (size > 0) {
    const DWORD piece = size > kCopyChunk ? kCopyChunk : static_cast<DWORD>(size);
    DWORD read = 0;
    // ReadFile succeeds with 0 bytes at end of file, so a file shorter than offset plus size fails
    // here.
    if (!::ReadFile(file, next, piece, &read, nullptr) || read == 0) return false;
    next += read;
    size -= read;
  }
  return true;
}

bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>* bytes) {
  bytes->clear();
  if (!path) return false;
  win::ScopedHandle file = OpenExistingForRead(path);
  LARGE_INTEGER size;
  // Sizes past 0xFFFFFFFF are refused before any allocation, matching the format's 32-bit sizes.
  if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0xFFFFFFFFLL) return false;
  // A 32-bit process may lack the address space for a large file: that is a failure to
  // read it, not a reason to end the process.
  try {
    bytes->resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // An empty file needs no read and counts as read whole.
  if (bytes->empty()) return true;
  if (!ReadExactlyAt(file.get(), 0, bytes->data(), bytes->size())) {
    // Cleared so a failed read never hands back partial contents.
    bytes->clear();
    return false;
  }
  return true;
}

bool WriteWholeFile(const wchar_t* path, const void* data, std::size_t size) {
  if (!path) return false;
  win::ScopedHandle file = OpenForWrite(path, PathLength(path));
  // SetEndOfFile cuts off whatever an earlier, longer file held past the new bytes.
  return file && WriteAll(file.get(), data, size) && ::SetEndOfFile(file.get());
}

bool AppendFileTo(HANDLE destination, const wchar_t* source, std::uint64_t* appended) {
  *appended = 0;
  win::ScopedHandle input = OpenExistingForRead(source);
  if (!input) return false;
  LARGE_INTEGER end = {};
  // Seeks to the end so the bytes are appended wherever the handle's position was.
  if (!::SetFilePointerEx(destination, end, nullptr, FILE_END)) return false;
  std::vector<unsigned char> buffer(kCopyChunk);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(input.get(), buffer.data(), kCopyChunk, &read, nullptr)) return false;
    // A successful zero-byte read marks the end of `source`: the whole file has been appended.
    if (read == 0) return true;
    if (!WriteAll(destination, buffer.data(), read)) return false;
    *appended += read;
  }
}

bool CopyRange(HANDLE source, std::uint64_t offset, std::uint64_t length, HANDLE destination) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(source, position, nullptr, FILE_BEGIN)) return false;
  // The buffer is never larger than the copy: a 10-byte copy allocates 10 bytes, and a zero-length
  // copy allocates nothing and skips the loop.
  std::vector<unsigned char> buffer(length < kCopyChunk ? static_cast<std::size_t>(length)
                                                        : kCopyChunk);
  while (length > 0) {
    const DWORD piece = length < kCopyChunk ? static_cast<DWORD>(length) : kCopyChunk;
    DWORD read = 0;
    // A source that ends before `length` bytes gives a zero-byte read and fails the copy.
    if (!::ReadFile(source, buffer.data(), piece, &read, nullptr) || read == 0) return false;
    if (!WriteAll(destination, buffer.data(), read)) return false;
    length -= read;
  }
  return true;
}

bool FileSize(const wchar_t* path, std::uint64_t* size) {
  // Asks only for attribute access and shares every mode, so sizing a file does not block other
  // openers.
  win::ScopedHandle file(::CreateFileW(path, FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER value;
  if (!file || !::GetFileSizeEx(file.get(), &value)) return false;
  *size = static_cast<std::uint64_t>(value.QuadPart);
  return true;
}

bool CopyFileChecked(const wchar_t* source, const wchar_t* destination) {
  if (!source || !destination) return false;
  win::ScopedHandle input = OpenExistingForRead(source);
  LARGE_INTEGER size;
  if (!input || !::GetFileSizeEx(input.get(), &size)) return false;
  win::ScopedHandle output = OpenForWrite(destination, PathLength(destination));
  // Copies exactly the size measured on the open input, then trims the output to that length.
  return output &&
         CopyRange(input.get(), 0, static_cast<std::uint64_t>(size.QuadPart), output.get()) &&
         ::SetEndOfFile(output.get());
}

}  // namespace setup
