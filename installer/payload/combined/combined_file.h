#pragma once
// A combined file packs a folder tree into one file: head marker, CombinedHeader, extra
// block, one payload (records followed by the data area, compressed by the caller's
// method) and tail marker. One object serves one operation; each operation opens and
// closes the file itself. Operations answer 1 on success and 0 on failure.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "payload/combined/combined_format.h"
#include "util/path_length.h"
#include "win/scoped_handle.h"

namespace setup {

class CCombinedStorage;

class CombinedPayloadReader;

// Called once per record, in record order, after the entry was restored (or given up):
// kind is always 0, path the entry's destination, stored_size its blob length and
// data_size the size of the whole data area, so the stored sizes add up to data_size.
using ExtractNotify = void (*)(std::uint32_t kind, const wchar_t* path, std::uint32_t stored_size,
                               std::uint32_t data_size, void* context);

// What a combined file says about itself, read without restoring anything.
struct CombinedDirectory {
  CombinedHeader header = {};
  std::uint32_t data_size = 0;
};

// Receives the records of a combined file one by one, in record order.
using CombinedEntryVisitor = std::function<void(const CombinedEntry& entry)>;

class CCombinedFile {
 public:
  // `storage` (may be null, not owned) serves entries kept in the store and is opened and
  // committed by packing. The extra block is `extra_size` zero bytes. A path that does
  // not fit the installer's 260-character buffers is kept as unusable: every operation
  // then fails rather than work on a shortened path, which names another file.
  CCombinedFile(const wchar_t* path, CCombinedStorage* storage, std::uint32_t extra_size,
                const wchar_t* seven_zip_path);
  virtual ~CCombinedFile();
  CCombinedFile(const CCombinedFile&) = delete;
  CCombinedFile& operator=(const CCombinedFile&) = delete;

  // Packs every file below `folder` (at most max_chars characters; a missing trailing
  // backslash is supplied) with method 1 or 2. Fails without writing the combined file
  // when a file cannot be packed whole or the tree passes the format's 32-bit sizes.
  virtual int CombineFolder(const wchar_t* folder, int max_chars, int method);

  // Restores every entry below `folder` with method 1 or 2. Nothing is written unless
  // the markers, the payload and every record check out: records, stored sizes, the
  // sizes the entries restore to and the data area must agree. An entry that cannot be
  // restored (a name that would leave the folder is skipped; content that cannot be had
  // leaves an empty file) makes the result 0 once every other entry is restored. With
  // both extra_out and extra_size_out, the extra block is returned through them (owned
  // by this object). The payload is never held in memory whole.
  virtual int ExtractToFolder(const wchar_t* folder, int max_chars, unsigned char** extra_out,
                              std::uint32_t* extra_size_out, int method, ExtractNotify notify,
                              void* context);

  // 1 when the file starts with the head marker and ends with the tail marker. Like every
  // read here, a missing file in an existing folder is created empty first.
  virtual int IsCombinedFile();

  // Reads `count` bytes from offset 0; answers count, or 0 when fewer could be read.
  virtual int ReadHead(void* buffer, int count);

  // Reads the header and checks the file exactly as ExtractToFolder does before it
  // writes anything (decompressing the payload with `method`), then hands every record
  // to `visit` (may be empty). Restores nothing. 1 when the file and all its records
  // check out.
  int ReadDirectory(int method, CombinedDirectory* directory,
                    const CombinedEntryVisitor& visit = nullptr);

  // Method 2 packing: encrypt the payload archive with `password` (and its item names,
  // with encrypt_headers). Readers always try the installer's fixed password.
  void SetPayloadPassword(const wchar_t* password, bool encrypt_headers);

 private:
  struct Payload;

  bool WritePayloadFile(HANDLE index, const wchar_t* root, int method);
  bool OpenPayload(int method, unsigned char** extra_out, std::uint32_t* extra_size_out,
                   Payload* payload);
  bool InflatePayload(std::uint64_t offset, std::uint64_t length, Payload* payload);
  bool UnpackPayload(std::uint64_t offset, std::uint64_t length, Payload* payload);
  bool CheckEntries(int method, const CombinedPayloadReader& reader);
  bool RestoreEntry(int method, const CombinedEntry& entry, const CombinedPayloadReader& reader,
                    std::uint64_t blob_offset, const wchar_t* root, const wchar_t* destination);

  wchar_t path_[kMaxPathChars] = {};
  win::ScopedHandle file_;
  std::uint32_t packed_ = 1;
  std::uint32_t entry_count_ = 0;
  std::uint32_t extra_size_ = 0;
  std::uint32_t extra_capacity_ = 0;
  std::vector<unsigned char> extra_;
  CCombinedStorage* storage_ = nullptr;
  wchar_t seven_zip_path_[kMaxPathChars] = {};
  bool paths_fit_ = false;
  std::wstring payload_password_;
  bool encrypt_payload_headers_ = false;
};

}  // namespace setup
