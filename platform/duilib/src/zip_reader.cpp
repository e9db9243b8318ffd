/*
 * Reads entries from a zip archive on disk. Open opens the file and records its size and last
 * write time. ReadDirectory then finds the end-of-central-directory record near the end of the
 * file and stores each central-directory entry in entries_ under a normalised name. Read looks up
 * an entry, reads its local header to find where the data starts, decrypts it with the traditional
 * cipher when it is flagged as encrypted, copies or inflates it, and checks its CRC-32. Reopen
 * keeps the parsed directory when the file's size and write time are unchanged. ReadWholeFile
 * reads a plain file under the same 64 MiB cap.
 */
#include "zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cwctype>

#include "text_encoding.h"

namespace DuiLib {
namespace {

// Record signatures and fixed record sizes as laid out in the zip format; all multi-byte fields
// are little-endian.
constexpr uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr uint32_t kDirectoryEntrySignature = 0x02014b50;
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kEndOfDirectorySize = 22;
constexpr uint32_t kMaxCommentSize = 0xFFFF;
constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint32_t kDirectoryEntrySize = 46;
constexpr uint32_t kEncryptionHeaderSize = 12;
// Skins and their images are small; a larger entry is refused rather than allocated.
constexpr uint32_t kMaxEntrySize = 64u << 20;

// General-purpose flag bits and compression methods. Only the stored and deflated methods can be
// read.
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagStrongEncryption = 0x0040;
constexpr uint16_t kFlagUtf8Name = 0x0800;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

uint16_t Get16(const uint8_t* p) {
  // Little-endian reads; p must have at least 2 or 4 readable bytes.
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The traditional PKWARE stream cipher: three keys stirred by every plain byte.
class TraditionalCipher {
 public:
  explicit TraditionalCipher(const std::string& password) : table_(get_crc_table()) {
    // The keys are stirred by each byte of the password, using zlib's CRC table. Read never builds
    // a cipher for an empty password.
    for (char c : password) Update(static_cast<uint8_t>(c));
  }

  void Decrypt(uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      const uint32_t temp = (keys_[2] & 0xFFFF) | 2;
      const uint8_t plain = data[i] ^ static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
      // The key update takes each plain byte, so the data must be decrypted in order from its
      // first byte, including the 12-byte header.
      Update(plain);
      data[i] = plain;
    }
  }

 private:
  uint32_t Crc(uint32_t crc, uint8_t byte) const {
    return static_cast<uint32_t>(table_[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
  }
  void Update(uint8_t byte) {
    keys_[0] = Crc(keys_[0], byte);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = Crc(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
  }

  const z_crc_t* table_;
  uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

bool Inflate(const uint8_t* input, size_t input_size, uint8_t* output, uint32_t output_size) {
  z_stream stream = {};
  // Negative window bits select raw deflate data, which has no zlib header or trailer.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = static_cast<uInt>(input_size);
  stream.next_out = output;
  stream.avail_out = output_size;
  const int result = inflate(&stream, Z_FINISH);
  // The whole input is inflated in one Z_FINISH call. Success requires the stream to end with
  // exactly output_size bytes, so data that is shorter or longer than the directory's size fails.
  const bool complete = result == Z_STREAM_END && stream.total_out == output_size;
  inflateEnd(&stream);
  return complete;
}

}  // namespace

const wchar_t* ZipStatusText(ZipStatus status) {
  switch (status) {
    case ZipStatus::kOk:
      return L"ok";
    case ZipStatus::kIoError:
      return L"the archive cannot be read";
    case ZipStatus::kCorrupt:
      return L"the archive is damaged or not a zip file";
    case ZipStatus::kUnsupported:
      return L"the entry uses a feature this reader does not support";
    case ZipStatus::kNotFound:
      return L"no such entry in the archive";
    case ZipStatus::kBadPassword:
      return L"wrong password (or damaged entry)";
  }
  // Reached only for a value outside the enumerators.
  return L"unknown";
}

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::wstring& path, ZipStatus* status) {
  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  // status must not be null, since it is written on every path. A null archive is returned on any
  // failure.
  if (!archive->OpenFile(path, &archive->file_size_, &archive->file_written_)) {
    *status = ZipStatus::kIoError;
    return nullptr;
  }
  *status = archive->ReadDirectory();
  if (*status != ZipStatus::kOk) return nullptr;
  return archive;
}

bool ZipArchive::OpenFile(const std::wstring& path, uint64_t* size, FILETIME* written) {
  file_.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  // The size and write time recorded here are what Reopen compares against.
  if (!file_ || !::GetFileInformationByHandle(file_.get(), &info)) {
    file_.reset();
    return false;
  }
  *size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  *written = info.ftLastWriteTime;
  return true;
}

void ZipArchive::CloseFile() {
  // Only the handle is released and the directory is kept. ReadAt fails until Reopen opens the
  // file again.
  file_.reset();
}

ZipStatus ZipArchive::Reopen(const std::wstring& path) {
  uint64_t size = 0;
  FILETIME written = {};
  if (!OpenFile(path, &size, &written)) {
    // Clearing the directory on failure makes later lookups report kNotFound.
    entries_.clear();
    return ZipStatus::kIoError;
  }
  // An unchanged size and write time are taken as an unchanged file, and the directory is kept
  // without being parsed again.
  if (size == file_size_ && ::CompareFileTime(&written, &file_written_) == 0) {
    return ZipStatus::kOk;
  }
  entries_.clear();
  file_size_ = size;
  file_written_ = written;
  const ZipStatus status = ReadDirectory();
  if (status != ZipStatus::kOk) entries_.clear();
  return status;
}

bool ZipArchive::ReadAt(uint64_t offset, void* buffer, uint32_t size) const {
  // The check compares the size with the remaining length rather than adding it to the offset, so
  // it cannot wrap. The OVERLAPPED offset makes a positional read that does not depend on the file
  // pointer.
  if (offset > file_size_ || size > file_size_ - offset) return false;
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  return ::ReadFile(file_.get(), buffer, size, &read, &at) && read == size;
}

std::wstring ZipArchive::NormalizeName(const std::wstring& name) {
  std::wstring normal(name);
  // For example, "Skin\\Main.XML" becomes "skin/main.xml", which makes lookups independent of case
  // and separator.
  for (wchar_t& c : normal) c = c == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(c));
  return normal;
}

ZipStatus ZipArchive::ReadDirectory() {
  if (file_size_ < kEndOfDirectorySize) return ZipStatus::kCorrupt;
  // The end record sits in the last 22 bytes plus an optional comment.
  const uint32_t tail_size = static_cast<uint32_t>(
      file_size_ < kEndOfDirectorySize + kMaxCommentSize ? file_size_
                                                         : kEndOfDirectorySize + kMaxCommentSize);
  std::vector<uint8_t> tail(tail_size);
  if (!ReadAt(file_size_ - tail_size, tail.data(), tail_size)) return ZipStatus::kIoError;
  const uint8_t* end = nullptr;
  // i starts one past the last place a 22-byte record fits and counts down to 0, so the match
  // nearest the end of the file wins. For a 100-byte file the scan runs from 78 to 0.
  for (uint32_t i = tail_size - kEndOfDirectorySize + 1; i-- > 0;) {
    if (Get32(&tail[i]) == kEndOfDirectorySignature) {
      end = &tail[i];
      break;
    }
  }
  if (!end) return ZipStatus::kCorrupt;
  const uint16_t count = Get16(end + 10);
  const uint32_t directory_size = Get32(end + 12);
  const uint32_t directory_offset = Get32(end + 16);
  // These all-ones values mark ZIP64 fields, which this reader does not parse.
  if (count == 0xFFFF || directory_size == 0xFFFFFFFFu || directory_offset == 0xFFFFFFFFu) {
    return ZipStatus::kUnsupported;
  }
  // The sum is taken in 64 bits so that it cannot wrap.
  if (static_cast<uint64_t>(directory_offset) + directory_size > file_size_) {
    return ZipStatus::kCorrupt;
  }
  std::vector<uint8_t> directory(directory_size);
  if (directory_size && !ReadAt(directory_offset, directory.data(), directory_size)) {
    return ZipStatus::kIoError;
  }
  size_t pos = 0;
  for (uint16_t i = 0; i < count; ++i) {
    // The fixed part and then the variable part are bounds-checked before any field is read. pos
    // never exceeds directory_size, so the subtractions cannot underflow.
    if (directory_size - pos < kDirectoryEntrySize) return ZipStatus::kCorrupt;
    const uint8_t* record = &directory[pos];
    if (Get32(record) != kDirectoryEntrySignature) return ZipStatus::kCorrupt;
    const size_t name_size = Get16(record + 28);
    // The name, extra field and comment lengths together give the length of the variable part that
    // follows the fixed 46 bytes.
    const size_t variable_size = name_size + Get16(record + 30) + Get16(record + 32);
    if (directory_size - pos - kDirectoryEntrySize < variable_size) return ZipStatus::kCorrupt;
    Entry entry;
    entry.flags = Get16(record + 8);
    entry.method = Get16(record + 10);
    entry.mod_time = Get16(record + 12);
    entry.crc = Get32(record + 16);
    entry.compressed_size = Get32(record + 20);
    entry.size = Get32(record + 24);
    entry.local_header_offset = Get32(record + 42);
    const char* raw_name = reinterpret_cast<const char*>(record + kDirectoryEntrySize);
    std::wstring name;
    // Names flagged as UTF-8 are converted from UTF-8; all other names are converted with code
    // page 437.
    if (entry.flags & kFlagUtf8Name) {
      name = Utf8ToWide(raw_name, name_size);
    } else if (name_size) {
      const int wide_size =
          ::MultiByteToWideChar(437, 0, raw_name, static_cast<int>(name_size), nullptr, 0);
      name.resize(wide_size > 0 ? wide_size : 0);
      if (wide_size > 0) {
        ::MultiByteToWideChar(437, 0, raw_name, static_cast<int>(name_size), &name[0], wide_size);
      }
    }
    // emplace leaves an existing key in place, so with names that differ only in case or
    // separator, the earlier entry wins.
    entries_.emplace(NormalizeName(name), entry);  // the first of duplicate names wins
    pos += kDirectoryEntrySize + variable_size;
  }
  return ZipStatus::kOk;
}

ZipStatus ZipArchive::Read(const std::wstring& name, const std::string& password,
                           std::vector<uint8_t>* data) const {
  data->clear();
  const auto found = entries_.find(NormalizeName(name));
  if (found == entries_.end()) return ZipStatus::kNotFound;
  const Entry& entry = found->second;
  // The limits are checked before any buffer is sized from the directory's values.
  if ((entry.flags & kFlagStrongEncryption) ||
      (entry.method != kMethodStored && entry.method != kMethodDeflated) ||
      entry.size > kMaxEntrySize || entry.compressed_size > kMaxEntrySize) {
    return ZipStatus::kUnsupported;
  }
  uint8_t header[kLocalHeaderSize];
  if (!ReadAt(entry.local_header_offset, header, kLocalHeaderSize) ||
      Get32(header) != kLocalHeaderSignature) {
    return ZipStatus::kCorrupt;
  }
  // The local header's own name and extra-field lengths are used, because they may differ from the
  // central directory's.
  const uint64_t data_offset = static_cast<uint64_t>(entry.local_header_offset) + kLocalHeaderSize +
                               Get16(header + 26) + Get16(header + 28);
  // The compressed size comes from the central directory, which is filled in even when a data
  // descriptor follows the data.
  std::vector<uint8_t> raw(entry.compressed_size);
  if (!ReadAt(data_offset, raw.data(), entry.compressed_size)) return ZipStatus::kCorrupt;

  const bool encrypted = (entry.flags & kFlagEncrypted) != 0;
  size_t payload = 0;
  if (encrypted) {
    // An empty password is rejected without any decryption being tried.
    if (password.empty()) return ZipStatus::kBadPassword;
    if (raw.size() < kEncryptionHeaderSize) return ZipStatus::kCorrupt;
    TraditionalCipher cipher(password);
    cipher.Decrypt(raw.data(), raw.size());
    // The last header byte repeats the CRC's high byte, or the time's when the sizes
    // follow the data in a descriptor.
    const uint8_t check = (entry.flags & kFlagDataDescriptor)
                              ? static_cast<uint8_t>(entry.mod_time >> 8)
                              : static_cast<uint8_t>(entry.crc >> 24);
    // Only one byte is checked, so a wrong password can get past this; the CRC comparison below
    // then reports kBadPassword.
    if (raw[kEncryptionHeaderSize - 1] != check) return ZipStatus::kBadPassword;
    payload = kEncryptionHeaderSize;
  }
  const uint8_t* input = raw.data() + payload;
  const size_t input_size = raw.size() - payload;
  // For an encrypted entry, damage cannot be told apart from a wrong key, so both are reported as
  // kBadPassword.
  const ZipStatus damaged = encrypted ? ZipStatus::kBadPassword : ZipStatus::kCorrupt;

  data->resize(entry.size);
  if (entry.method == kMethodStored) {
    // Stored data must be exactly the declared size.
    if (input_size != entry.size) return ZipStatus::kCorrupt;
    std::copy(input, input + input_size, data->begin());
  } else if (entry.size == 0) {
    // An empty deflated entry still carries one empty block.
  } else if (!Inflate(input, input_size, data->data(), entry.size)) {
    data->clear();
    return damaged;
  }
  // For an empty deflated entry nothing is inflated, the CRC of no bytes is 0, and that must match
  // the directory's value.
  const uint32_t crc =
      static_cast<uint32_t>(crc32(0L, data->data(), static_cast<uInt>(data->size())));
  if (crc != entry.crc) {
    data->clear();
    return damaged;
  }
  return ZipStatus::kOk;
}

bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>* data) {
  win::ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  // The same 64 MiB cap applies as for archive entries.
  if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > (64 << 20)) return false;
  data->resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  // An empty file succeeds with empty data. Any other file must be read in full by a single
  // ReadFile call.
  return data->empty() ||
         (::ReadFile(file.get(), data->data(), static_cast<DWORD>(data->size()), &read, nullptr) &&
          read == data->size());
}

}  // namespace DuiLib
