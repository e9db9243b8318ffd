#include "payload/combined/file_bytes.h"

#include <cwchar>

#include "util/file_copy.h"
#include "util/file_system.h"
#include "util/path_length.h"
#include "util/path_text.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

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
    if (!::WriteFile(file, next, piece, &written, nullptr) || written == 0) return false;
    next += written;
    size -= written;
  }
  return true;
}

bool ReadExactlyAt(HANDLE file, std::uint64_t offset, void* data, std::size_t size) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
  unsigned char* next = static_cast<unsigned char*>(data);
  while (size > 0) {
    const DWORD piece = size > kCopyChunk ? kCopyChunk : static_cast<DWORD>(size);
    DWORD read = 0;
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
  if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0xFFFFFFFFLL) return false;
  bytes->resize(static_cast<std::size_t>(size.QuadPart));
  if (bytes->empty()) return true;
  if (!ReadExactlyAt(file.get(), 0, bytes->data(), bytes->size())) {
    bytes->clear();
    return false;
  }
  return true;
}

bool WriteWholeFile(const wchar_t* path, const void* data, std::size_t size) {
  if (!path) return false;
  win::ScopedHandle file = OpenForWrite(path, PathLength(path));
  return file && WriteAll(file.get(), data, size) && ::SetEndOfFile(file.get());
}

bool AppendFileTo(HANDLE destination, const wchar_t* source, std::uint64_t* appended) {
  *appended = 0;
  win::ScopedHandle input = OpenExistingForRead(source);
  if (!input) return false;
  LARGE_INTEGER end = {};
  if (!::SetFilePointerEx(destination, end, nullptr, FILE_END)) return false;
  std::vector<unsigned char> buffer(kCopyChunk);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(input.get(), buffer.data(), kCopyChunk, &read, nullptr)) return false;
    if (read == 0) return true;
    if (!WriteAll(destination, buffer.data(), read)) return false;
    *appended += read;
  }
}

bool FileSize(const wchar_t* path, std::uint64_t* size) {
  win::ScopedHandle file(::CreateFileW(path, FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER value;
  if (!file || !::GetFileSizeEx(file.get(), &value)) return false;
  *size = static_cast<std::uint64_t>(value.QuadPart);
  return true;
}

bool CopyFileChecked(const wchar_t* source, const wchar_t* destination) {
  std::uint64_t sourceSize = 0;
  std::uint64_t copiedSize = 0;
  if (!source || !destination || !FileSize(source, &sourceSize)) return false;
  CopyFileMapped(source, destination);
  return FileSize(destination, &copiedSize) && copiedSize == sourceSize;
}

}  // namespace setup
