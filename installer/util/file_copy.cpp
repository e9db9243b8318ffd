#include "util/file_copy.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "util/file_system.h"
#include "util/message_pump.h"
#include "util/path_length.h"
#include "util/path_text.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

constexpr DWORD kChunkBytes = 1024;

bool FileIdentity(const wchar_t* path, BY_HANDLE_FILE_INFORMATION* identity) {
  win::ScopedHandle file(::CreateFileW(path, FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
  return file && ::GetFileInformationByHandle(file.get(), identity);
}

// Both names lead to one file (also through another spelling of the path). Copying it
// onto itself would delete or empty it before its bytes were read.
bool IsSameFile(const wchar_t* source, const wchar_t* destination) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return FileIdentity(source, &a) && FileIdentity(destination, &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// An empty destination ready for writing; its folder is made when the path is missing.
win::ScopedHandle OpenDestination(const wchar_t* destination) {
  DeleteFileIfPresent(destination);
  win::ScopedHandle file = OpenForWrite(destination, PathLength(destination));
  if (!file && ::GetLastError() == ERROR_PATH_NOT_FOUND) {
    wchar_t folder[kMaxPathChars];
    if (FolderPart(destination, folder)) CreateFolderChain(folder, PathLength(folder));
    file = OpenForWrite(destination, PathLength(destination));
  }
  // A destination that could not be deleted is reused: drop its old bytes, or a shorter
  // source would leave them behind as a tail.
  if (file) ::SetEndOfFile(file.get());
  return file;
}

bool TryCopyMapped(const wchar_t* source, const wchar_t* destination) {
  win::ScopedMappedView source_view;
  LARGE_INTEGER size;
  {
    win::ScopedHandle file = OpenForRead(source, PathLength(source));
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart == 0) return false;
    // The whole file goes into one view; a size beyond the address space cannot.
    if (static_cast<unsigned long long>(size.QuadPart) > static_cast<SIZE_T>(-1)) return false;
    win::ScopedHandle mapping(::CreateFileMappingW(file.get(), nullptr, PAGE_READONLY,
                                                   static_cast<DWORD>(size.HighPart), size.LowPart,
                                                   nullptr));
    if (!mapping) return false;
    source_view.reset(::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!source_view) return false;
  }

  win::ScopedMappedView destination_view;
  {
    win::ScopedHandle file = OpenDestination(destination);
    if (!file) return false;
    // Mapping at the source size gives the destination that size.
    win::ScopedHandle mapping(::CreateFileMappingW(file.get(), nullptr, PAGE_READWRITE,
                                                   static_cast<DWORD>(size.HighPart), size.LowPart,
                                                   nullptr));
    if (!mapping) return false;
    destination_view.reset(::MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!destination_view) return false;
  }

  std::memcpy(destination_view.get(), source_view.get(), static_cast<size_t>(size.QuadPart));
  return true;
}

}  // namespace

int CopyFileChunked(const wchar_t* source, const wchar_t* destination) {
  if (source == nullptr || destination == nullptr) return 0;
  if (IsSameFile(source, destination)) return 1;
  win::ScopedHandle input = OpenForRead(source, PathLength(source));
  if (!input) return 1;
  win::ScopedHandle output = OpenDestination(destination);
  LARGE_INTEGER size;
  if (!output || !::GetFileSizeEx(input.get(), &size)) return 1;

  char buffer[kChunkBytes];
  long long remaining = size.QuadPart;
  while (remaining > 0) {
    LARGE_INTEGER offset;
    offset.QuadPart = size.QuadPart - remaining;
    if (!::SetFilePointerEx(input.get(), offset, nullptr, FILE_BEGIN)) break;
    const DWORD wanted = remaining < kChunkBytes ? static_cast<DWORD>(remaining) : kChunkBytes;
    DWORD read = 0;
    DWORD written = 0;
    if (!::ReadFile(input.get(), buffer, wanted, &read, nullptr) || read != wanted) break;
    if (!::WriteFile(output.get(), buffer, read, &written, nullptr) || written != read) break;
    remaining -= written;
    PumpMessages();
  }
  return 1;
}

int CopyFileMapped(const wchar_t* source, const wchar_t* destination) {
  if (source == nullptr || destination == nullptr) return 0;
  if (IsSameFile(source, destination)) return 1;
  if (TryCopyMapped(source, destination)) return 1;
  return CopyFileChunked(source, destination);
}

}  // namespace setup
