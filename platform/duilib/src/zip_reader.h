#pragma once
// Reads single entries of a zip archive: stored or deflated (zlib), optionally
// encrypted with the classic PKWARE scheme. Sizes, offsets and names come from the
// central directory and are checked against the file before anything is read.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/scoped_handle.h"

namespace DuiLib {

enum class ZipStatus {
  kOk,
  kIoError,      // the archive cannot be opened or read
  kCorrupt,      // not a zip, or records that contradict the file
  kUnsupported,  // zip64, strong encryption, other methods, oversized entries
  kNotFound,     // no such entry
  kBadPassword,  // missing or wrong password (or data damaged beyond the check byte)
};

const wchar_t* ZipStatusText(ZipStatus status);

class ZipArchive {
 public:
  // Opens the archive and reads its central directory.
  static std::unique_ptr<ZipArchive> Open(const std::wstring& path, ZipStatus* status);

  // Closes the file and keeps the directory, so the file is free between reads.
  void CloseFile();
  bool IsFileOpen() const { return file_.valid(); }
  // Opens the file again. The directory is read anew only when the file is not the
  // one it was read from (another size or time of last change); on failure the
  // archive holds no entries.
  ZipStatus Reopen(const std::wstring& path);

  // Reads one entry. Names match without case and with either slash.
  ZipStatus Read(const std::wstring& name, const std::string& password,
                 std::vector<uint8_t>* data) const;

  size_t entry_count() const { return entries_.size(); }

 private:
  struct Entry {
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t mod_time = 0;
    uint32_t crc = 0;
    uint32_t compressed_size = 0;
    uint32_t size = 0;
    uint32_t local_header_offset = 0;
  };

  ZipArchive() = default;
  // Opens the file and notes its size and time of last change; false when it cannot.
  bool OpenFile(const std::wstring& path, uint64_t* size, FILETIME* written);
  ZipStatus ReadDirectory();
  bool ReadAt(uint64_t offset, void* buffer, uint32_t size) const;
  static std::wstring NormalizeName(const std::wstring& name);

  win::ScopedHandle file_;
  uint64_t file_size_ = 0;
  FILETIME file_written_ = {};  // of the file the directory was read from
  std::unordered_map<std::wstring, Entry> entries_;
};

// Reads a whole file from disk (up to 64 MiB).
bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>* data);

}  // namespace DuiLib
