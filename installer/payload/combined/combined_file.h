#pragma once
// A combined file packs a folder tree into one file: head marker, CombinedHeader, extra
// block, one payload (records followed by the data area, compressed by the caller's
// method) and tail marker. One object serves one operation; each operation opens and
// closes the file itself. Operations answer 1 on success and 0 on failure.

#include <cstdint>
#include <string>
#include <vector>

#include "payload/combined/combined_format.h"
#include "util/path_length.h"
#include "win/scoped_handle.h"

namespace setup {

class CCombinedStorage;

// Called once per record, in record order, after the entry was restored (or given up):
// kind is always 0, path the entry's destination, storedSize its blob length and
// dataSize the size of the whole data area, so the storedSize values add up to dataSize.
using ExtractNotify = void (*)(std::uint32_t kind, const wchar_t* path, std::uint32_t storedSize,
                               std::uint32_t dataSize, void* context);

// What a combined file says about itself, read without restoring anything.
struct CombinedDirectory {
  CombinedHeader header = {};
  std::uint32_t dataSize = 0;
  std::vector<CombinedEntry> entries;
};

class CCombinedFile {
 public:
  // `storage` (may be null, not owned) serves entries kept in the store and is opened and
  // committed by packing. The extra block is `extraSize` zero bytes.
  CCombinedFile(const wchar_t* path, CCombinedStorage* storage, std::uint32_t extraSize,
                const wchar_t* sevenZipPath);
  virtual ~CCombinedFile();
  CCombinedFile(const CCombinedFile&) = delete;
  CCombinedFile& operator=(const CCombinedFile&) = delete;

  // Packs every file below `folder` (at most maxChars characters; a missing trailing
  // backslash is supplied) with method 1 or 2. Fails without writing the combined file
  // when a file cannot be packed whole.
  virtual int CombineFolder(const wchar_t* folder, int maxChars, int method);

  // Restores every entry below `folder` with method 1 or 2. Nothing is written unless
  // the markers, the payload and every record check out. An entry that cannot be
  // restored (a name that would leave the folder is skipped; content that cannot be had
  // leaves an empty file) makes the result 0 once every other entry is restored. With
  // both extraOut and extraSizeOut, the extra block is returned through them (owned by
  // this object).
  virtual int ExtractToFolder(const wchar_t* folder, int maxChars, unsigned char** extraOut,
                              std::uint32_t* extraSizeOut, int method, ExtractNotify notify,
                              void* context);

  // 1 when the file starts with the head marker and ends with the tail marker. Like every
  // read here, a missing file in an existing folder is created empty first.
  virtual int IsCombinedFile();

  // Reads `count` bytes from offset 0; answers count, or 0 when fewer could be read.
  virtual int ReadHead(void* buffer, int count);

  // Reads the header and the records (decompressing the payload with `method`) without
  // restoring anything. 1 when the file and all its records check out.
  int ReadDirectory(int method, CombinedDirectory* directory);

  // Method 2 packing: encrypt the payload archive with `password` (and its item names,
  // with encryptHeaders). Readers always try the installer's fixed password.
  void SetPayloadPassword(const wchar_t* password, bool encryptHeaders);

 private:
  bool WritePayloadFile(HANDLE index, const wchar_t* root, int method);
  bool ReadPayload(int method, unsigned char** extraOut, std::uint32_t* extraSizeOut,
                   std::vector<unsigned char>* payload);
  bool RestoreEntry(int method, const CombinedEntry& entry, const unsigned char* blob,
                    const wchar_t* destination);

  wchar_t path_[kMaxPathChars] = {};
  win::ScopedHandle file_;
  std::uint32_t packed_ = 1;
  std::uint32_t entryCount_ = 0;
  std::uint32_t extraSize_ = 0;
  std::uint32_t extraCapacity_ = 0;
  std::vector<unsigned char> extra_;
  CCombinedStorage* storage_ = nullptr;
  wchar_t sevenZipPath_[kMaxPathChars] = {};
  std::wstring payloadPassword_;
  bool encryptPayloadHeaders_ = false;
};

}  // namespace setup
