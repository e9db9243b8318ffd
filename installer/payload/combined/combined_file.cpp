#include "payload/combined/combined_file.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "payload/combined/combined_records.h"
#include "payload/combined/entry_blob.h"
#include "payload/combined/file_bytes.h"
#include "payload/combined/payload_codec.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/combined/zlib_engine.h"
#include "payload/sevenzip/item_path.h"
#include "payload/sevenzip/sevenzip_archive.h"
#include "payload/sevenzip/sevenzip_library.h"
#include "payload/storage/combined_storage.h"
#include "util/file_system.h"
#include "util/file_tree.h"
#include "util/path_buffer.h"
#include "util/path_text.h"

namespace setup {
namespace {

constexpr unsigned char kSevenZipSignature[] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};

bool IsKnownMethod(int method) {
  return method == kMethodZlib || method == kMethodSevenZip;
}

// Copies `text` whole into `out`, or leaves it empty and answers false.
bool CopyPath(const wchar_t* text, wchar_t (&out)[kMaxPathChars]) {
  PathBuffer buffer;
  if (!buffer.Assign(text ? text : L"")) return false;
  std::wmemcpy(out, buffer.c_str(), buffer.length() + 1);
  return true;
}

// A marker read into a zero-filled buffer one character longer than the marker, so a
// short read or missing terminator simply fails the comparison.
bool MarkerAt(HANDLE file, const LARGE_INTEGER& offset, DWORD move_method, const wchar_t* marker) {
  wchar_t text[kCombinedMarkerSize / sizeof(wchar_t) + 1] = {};
  DWORD read = 0;
  if (::SetFilePointerEx(file, offset, nullptr, move_method)) {
    ::ReadFile(file, text, kCombinedMarkerSize, &read, nullptr);
  }
  return std::wcscmp(text, marker) == 0;
}

void SetEntryTimes(const wchar_t* path, const CombinedEntry& entry) {
  win::ScopedHandle file(::CreateFileW(path, FILE_WRITE_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file) {
    ::SetFileTime(file.get(), &entry.creationTime, &entry.lastAccessTime, &entry.lastWriteTime);
  }
}

win::ScopedHandle OpenExistingForRead(const wchar_t* path) {
  return win::ScopedHandle(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Writes `length` bytes of the data area from `data_offset` on into the work file `path`.
bool WriteBlobFile(const CombinedPayloadReader& reader, std::uint64_t data_offset,
                   std::uint32_t length, const wchar_t* path) {
  win::ScopedHandle blob = OpenForWrite(path, PathLength(path));
  return blob && reader.CopyBlob(data_offset, length, blob.get()) && ::SetEndOfFile(blob.get());
}

// A method-2 blob must be an archive of exactly one item, named as the entry, that
// restores to the size the record gives.
bool IsEntryArchiveSound(const CombinedEntry& entry, const CombinedPayloadReader& reader,
                         std::uint64_t data_offset, const wchar_t* seven_zip_path) {
  ScopedWorkFile blob;
  if (!WriteBlobFile(reader, data_offset, entry.storedSize, blob.path())) return false;
  CSevenZipArchive archive(blob.path(), seven_zip_path);
  std::vector<ArchiveListing> items;
  wchar_t name[kEntryNameChars];
  EntryNameText(entry, name);
  return archive.ListItems(&items) == 0 && items.size() == 1 &&
         std::wcscmp(items[0].item_path, name) == 0 && items[0].size != 0xFFFFFFFFu &&
         items[0].size == EntryFileSize(entry);
}

}  // namespace

// The uncompressed payload: `size` bytes from `offset` of `file`, which is the combined
// file itself (a stored payload) or a work file owned here.
struct CCombinedFile::Payload {
  ScopedWorkFile inflated;
  ScopedWorkFolder unpacked;
  win::ScopedHandle work;
  HANDLE file = nullptr;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

CCombinedFile::CCombinedFile(const wchar_t* path, CCombinedStorage* storage,
                             std::uint32_t extra_size, const wchar_t* seven_zip_path)
    : extra_capacity_(extra_size), extra_(extra_size, 0), storage_(storage) {
  const bool path_fits = CopyPath(path, path_);
  const bool seven_zip_fits = CopyPath(seven_zip_path, seven_zip_path_);
  paths_fit_ = path_fits && seven_zip_fits;
}

CCombinedFile::~CCombinedFile() = default;

void CCombinedFile::SetPayloadPassword(const wchar_t* password, bool encrypt_headers) {
  payload_password_ = password ? password : L"";
  encrypt_payload_headers_ = encrypt_headers;
}

int CCombinedFile::IsCombinedFile() {
  if (!paths_fit_) return 0;
  file_ = OpenForRead(path_, PathLength(path_));
  if (!file_) return 0;
  LARGE_INTEGER start = {};
  LARGE_INTEGER before_end;
  before_end.QuadPart = -static_cast<LONGLONG>(kCombinedMarkerSize);
  const bool head = MarkerAt(file_.get(), start, FILE_BEGIN, kCombinedHeadMarker);
  const bool tail = MarkerAt(file_.get(), before_end, FILE_END, kCombinedTailMarker);
  file_.reset();
  return head && tail ? 1 : 0;
}

int CCombinedFile::ReadHead(void* buffer, int count) {
  if (!paths_fit_ || !buffer || count <= 0) return 0;
  file_ = OpenForRead(path_, PathLength(path_));
  const bool read = file_ && ReadExactlyAt(file_.get(), 0, buffer, static_cast<std::size_t>(count));
  file_.reset();
  return read ? count : 0;
}

// Writes the uncompressed payload, records then data area, into the open index file.
bool CCombinedFile::WritePayloadFile(HANDLE index, const wchar_t* root, int method) {
  ListedFiles files;
  if (!ListFilesRecursive(root, &files, nullptr)) return false;
  // Every size a reader sees is 32-bit: the payload, the data area and each blob. Method
  // 1 blobs are the files themselves, so a tree too large is refused before any copy.
  std::uint64_t payload_size = std::uint64_t{files.size()} * sizeof(CombinedEntry);
  if (payload_size > kMaxPayloadSize) return false;
  if (method == kMethodZlib) {
    std::uint64_t planned = payload_size;
    for (const ListedFile& file : files) {
      planned += (std::uint64_t{file.findData.nFileSizeHigh} << 32) | file.findData.nFileSizeLow;
    }
    if (planned > kMaxPayloadSize) return false;
  }
  ScopedWorkFile data_path;
  win::ScopedHandle data = OpenForWrite(data_path.path(), PathLength(data_path.path()));
  if (!data) return false;

  for (std::size_t i = 0; i < files.size(); ++i) {
    const ListedFile& file = files[i];
    wchar_t name[kMaxPathChars];
    RelativePart(file.path, root, name);
    ScopedWorkFile blob;
    std::uint64_t appended = 0;
    if (!MakeEntryBlob(method, file.path, name, blob.path(), seven_zip_path_) ||
        !AppendFileTo(data.get(), blob.path(), &appended)) {
      return false;
    }
    payload_size += appended;
    if (payload_size > kMaxPayloadSize) return false;
    const CombinedEntry entry = MakeCombinedEntry(static_cast<std::uint32_t>(i), file.findData,
                                                  static_cast<std::uint32_t>(appended), name);
    if (!WriteAll(index, &entry, sizeof(entry))) return false;
  }
  entry_count_ = static_cast<std::uint32_t>(files.size());
  data.reset();
  std::uint64_t data_size = 0;
  return AppendFileTo(index, data_path.path(), &data_size);
}

int CCombinedFile::CombineFolder(const wchar_t* folder, int max_chars, int method) {
  if (!paths_fit_ || !folder || max_chars <= 0 || !IsKnownMethod(method)) return 0;
  PathBuffer root;
  if (!root.Assign(folder, max_chars) || root.empty() || !root.EnsureTrailingSeparator()) return 0;
  if (!FolderExists(root.c_str(), static_cast<int>(root.length()))) return 0;

  ScopedWorkFile index_path;
  {
    win::ScopedHandle index = OpenForWrite(index_path.path(), PathLength(index_path.path()));
    if (!index || !WritePayloadFile(index.get(), root.c_str(), method)) return 0;
  }
  ScopedWorkFile compressed;
  PayloadCodec codec;
  codec.method = method;
  codec.seven_zip_path = seven_zip_path_;
  codec.password = payload_password_;
  codec.encrypt_headers = encrypt_payload_headers_;
  std::uint64_t compressed_size = 0;
  if (!CompressPayload(codec, index_path.path(), compressed.path()) ||
      !FileSize(compressed.path(), &compressed_size) || compressed_size > kMaxPayloadSize) {
    return 0;
  }
  if (storage_ && !storage_->Open()) return 0;

  // Written anew: bytes of an earlier file at this path would end up inside the payload.
  file_ = OpenForWrite(path_, PathLength(path_));
  if (!file_ || !::SetEndOfFile(file_.get())) return 0;
  const CombinedHeader header = {packed_, entry_count_, extra_capacity_};
  if (!WriteAll(file_.get(), kCombinedHeadMarker, kCombinedMarkerSize) ||
      !WriteAll(file_.get(), &header, sizeof(header)) ||
      (!extra_.empty() && !WriteAll(file_.get(), extra_.data(), extra_.size()))) {
    file_.reset();
    return 0;
  }
  extra_size_ = extra_capacity_;

  // A failed append leaves the file without its tail marker, which every reader refuses.
  std::uint64_t appended = 0;
  if (!AppendFileTo(file_.get(), compressed.path(), &appended) ||
      !WriteAll(file_.get(), kCombinedTailMarker, kCombinedMarkerSize)) {
    file_.reset();
    return 0;
  }
  file_.reset();
  if (storage_ && !storage_->Commit()) return 0;
  return 1;
}

// Method 1: the stream is inflated in place from the combined file. The records come
// first and say how long the whole payload is, so a stream that inflates further (a few
// kilobytes can inflate to gigabytes) is stopped there rather than written out.
bool CCombinedFile::InflatePayload(std::uint64_t offset, std::uint64_t length, Payload* payload) {
  const std::uint64_t record_bytes = std::uint64_t{entry_count_} * sizeof(CombinedEntry);
  if (record_bytes > kMaxPayloadSize) return false;
  // Created with its folders first: the engine opens its output by path and makes no
  // folders.
  if (!WriteWholeFile(payload->inflated.path(), nullptr, 0)) return false;
  std::uint64_t blob_total = 0;
  {
    ZlibEngine engine;
    engine.LimitInput(offset, length);
    engine.LimitOutput(record_bytes);
    const int result = engine.decompress(path_, payload->inflated.path());
    if (result != Z_OK && result != kZlibOutputLimit) return false;
    win::ScopedHandle records = OpenExistingForRead(payload->inflated.path());
    if (!records || !CheckRecordsAt(records.get(), 0, entry_count_, &blob_total)) return false;
  }
  const std::uint64_t expected = record_bytes + blob_total;
  if (expected > kMaxPayloadSize) return false;
  ZlibEngine engine;
  engine.LimitInput(offset, length);
  engine.LimitOutput(expected);
  if (engine.decompress(path_, payload->inflated.path()) != Z_OK) return false;
  payload->work = OpenExistingForRead(payload->inflated.path());
  return payload->work && FileSize(payload->inflated.path(), &payload->size);
}

// Method 2: the payload archive is copied out of the combined file and its one item, a
// plain file name, unpacked into a work folder.
bool CCombinedFile::UnpackPayload(std::uint64_t offset, std::uint64_t length, Payload* payload) {
  unsigned char signature[sizeof(kSevenZipSignature)];
  if (length < sizeof(signature) ||
      !ReadExactlyAt(file_.get(), offset, signature, sizeof(signature)) ||
      std::memcmp(signature, kSevenZipSignature, sizeof(signature)) != 0) {
    return false;
  }
  PathBuffer unpacked;
  {
    ScopedWorkFile archive_path;
    {
      win::ScopedHandle archive =
          OpenForWrite(archive_path.path(), PathLength(archive_path.path()));
      if (!archive || !CopyRange(file_.get(), offset, length, archive.get()) ||
          !::SetEndOfFile(archive.get())) {
        return false;
      }
    }
    if (!LoadSevenZipLibrary(seven_zip_path_)) return false;
    CSevenZipArchive archive(archive_path.path(), seven_zip_path_);
    std::vector<ArchiveListing> items;
    // Checked before anything is unpacked: a name with folders or one too long for the
    // work folder would leave folders behind that nothing could name.
    if (archive.ListItems(&items) != 0 || items.size() != 1 || items[0].size == 0xFFFFFFFFu ||
        std::wcspbrk(items[0].item_path, L"\\/:") != nullptr ||
        !IsContainedItemPath(items[0].item_path) || !unpacked.Assign(payload->unpacked.path()) ||
        !unpacked.Append(items[0].item_path) || !payload->unpacked.Create()) {
      return false;
    }
    const std::uint32_t first = 0;
    if (archive.ExtractItems(payload->unpacked.path(), &first, 1) != 0) return false;
  }
  payload->work = OpenExistingForRead(unpacked.c_str());
  return payload->work && FileSize(unpacked.c_str(), &payload->size);
}

bool CCombinedFile::OpenPayload(int method, unsigned char** extra_out,
                                std::uint32_t* extra_size_out, Payload* payload) {
  file_ = OpenForRead(path_, PathLength(path_));
  LARGE_INTEGER file_size;
  CombinedHeader header;
  if (!file_ || !::GetFileSizeEx(file_.get(), &file_size) ||
      !ReadExactlyAt(file_.get(), kCombinedHeaderOffset, &header, sizeof(header))) {
    return false;
  }
  packed_ = header.packed;
  entry_count_ = header.entryCount;
  extra_size_ = header.extraSize;

  // The extra block and both markers must fit in the file, and the payload in 32 bits.
  const std::uint64_t framing =
      std::uint64_t{kCombinedExtraOffset} + extra_size_ + kCombinedMarkerSize;
  const std::uint64_t size = static_cast<std::uint64_t>(file_size.QuadPart);
  if (framing > size || size - framing > kMaxPayloadSize) return false;
  if (extra_out && extra_size_out) {
    // The block is opaque and may be as large as the file: too large to hold is a
    // failure to read it.
    try {
      extra_.assign(extra_size_, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    extra_capacity_ = extra_size_;
    if (extra_size_ > 0 &&
        !ReadExactlyAt(file_.get(), kCombinedExtraOffset, extra_.data(), extra_.size())) {
      return false;
    }
    *extra_out = extra_.data();
    *extra_size_out = extra_size_;
  }
  const std::uint64_t offset = kCombinedExtraOffset + std::uint64_t{extra_size_};
  const std::uint64_t length = size - framing;
  if (!packed_) {
    // Read where it lies; the file stays open until the operation ends.
    payload->file = file_.get();
    payload->offset = offset;
    payload->size = length;
    return true;
  }
  if (method == kMethodSevenZip) {
    if (!UnpackPayload(offset, length, payload)) return false;
  } else {
    file_.reset();
    if (!InflatePayload(offset, length, payload)) return false;
  }
  file_.reset();
  payload->file = payload->work.get();
  // Nothing decompressed counts as a failed decompression (a file packed from an empty
  // folder restores nothing).
  return payload->size > 0;
}

// What the records promise about each entry's content must hold before anything is
// written: method 1 blobs are the files, method 2 blobs one-item archives of them.
bool CCombinedFile::CheckEntries(int method, const CombinedPayloadReader& reader) {
  std::uint64_t blob_offset = 0;
  for (std::uint32_t i = 0; i < reader.entry_count(); ++i) {
    CombinedEntry entry;
    if (!reader.ReadEntry(i, &entry)) return false;
    if (entry.storageFlag == kStoredInDataArea) {
      if (method == kMethodZlib && entry.storedSize != EntryFileSize(entry)) return false;
      // Entries that are skipped for their names are never unpacked.
      if (method == kMethodSevenZip && IsRestorableEntryName(entry) &&
          !IsEntryArchiveSound(entry, reader, blob_offset, seven_zip_path_)) {
        return false;
      }
    }
    blob_offset += entry.storedSize;
  }
  return true;
}

int CCombinedFile::ReadDirectory(int method, CombinedDirectory* directory,
                                 const CombinedEntryVisitor& visit) {
  if (!paths_fit_ || !directory || !IsKnownMethod(method) || !IsCombinedFile()) return 0;
  Payload payload;
  CombinedPayloadReader reader;
  bool read = OpenPayload(method, nullptr, nullptr, &payload) &&
              reader.Attach(payload.file, payload.offset, payload.size, entry_count_) &&
              CheckEntries(method, reader);
  if (read) {
    directory->header = {packed_, entry_count_, extra_size_};
    directory->data_size = reader.data_size();
    for (std::uint32_t i = 0; read && i < reader.entry_count(); ++i) {
      CombinedEntry entry;
      read = reader.ReadEntry(i, &entry);
      if (read && visit) visit(entry);
    }
  }
  file_.reset();
  return read ? 1 : 0;
}

bool CCombinedFile::RestoreEntry(int method, const CombinedEntry& entry,
                                 const CombinedPayloadReader& reader, std::uint64_t blob_offset,
                                 const wchar_t* root, const wchar_t* destination) {
  bool restored = false;
  {
    // Created (with its folders) and emptied first: an entry whose content cannot be had
    // still leaves an empty file rather than an older one. Method 1 content goes
    // straight from the payload into it.
    win::ScopedHandle created = OpenForWrite(destination, PathLength(destination));
    if (!created || !::SetEndOfFile(created.get())) return false;
    if (entry.storageFlag == kStoredInDataArea && method == kMethodZlib) {
      restored = reader.CopyBlob(blob_offset, entry.storedSize, created.get()) &&
                 ::SetEndOfFile(created.get());
    }
  }
  if (entry.storageFlag == kStoredInDataArea && method == kMethodSevenZip) {
    // The library writes the one item straight to root + name, which is the destination.
    ScopedWorkFile blob;
    const std::uint32_t first = 0;
    CSevenZipArchive archive(blob.path(), seven_zip_path_);
    restored = WriteBlobFile(reader, blob_offset, entry.storedSize, blob.path()) &&
               LoadSevenZipLibrary(seven_zip_path_) && archive.ExtractItems(root, &first, 1) == 0;
  } else if (entry.storageFlag == kStoredInStore && method == kMethodSevenZip && storage_) {
    wchar_t key[kStorageKeyChars];
    EntryKeyText(entry, key);
    restored = storage_->Fetch(destination, key) == 1;
  }
  if (restored && entry.storageFlag == kStoredInDataArea) {
    std::uint64_t size = 0;
    restored = FileSize(destination, &size) && size == EntryFileSize(entry);
  }
  SetEntryTimes(destination, entry);
  return restored;
}

int CCombinedFile::ExtractToFolder(const wchar_t* folder, int max_chars, unsigned char** extra_out,
                                   std::uint32_t* extra_size_out, int method, ExtractNotify notify,
                                   void* context) {
  if (!paths_fit_ || !folder || max_chars <= 0 || !IsKnownMethod(method)) return 0;
  PathBuffer root;
  if (!root.Assign(folder, max_chars) || root.empty()) return 0;
  // A root too long for a separator gets none; every name then overflows the buffer and
  // is refused, so nothing lands beside the root.
  if (root.length() < static_cast<std::size_t>(kMaxPathChars - 1)) root.EnsureTrailingSeparator();

  if (!IsCombinedFile()) return 0;
  Payload payload;
  CombinedPayloadReader reader;
  if (!OpenPayload(method, extra_out, extra_size_out, &payload) ||
      !reader.Attach(payload.file, payload.offset, payload.size, entry_count_) ||
      !CheckEntries(method, reader)) {
    file_.reset();
    return 0;
  }

  bool all_restored = true;
  std::uint64_t blob_offset = 0;
  for (std::uint32_t i = 0; i < reader.entry_count(); ++i) {
    CombinedEntry entry;
    if (!reader.ReadEntry(i, &entry)) {
      all_restored = false;
      break;
    }
    wchar_t name[kEntryNameChars];
    EntryNameText(entry, name);
    PathBuffer destination = root;
    const bool fits = destination.Append(name);
    // A name that would leave the root is skipped; the entry still counts for progress.
    if (!fits || !IsRestorableEntryName(entry) ||
        !RestoreEntry(method, entry, reader, blob_offset, root.c_str(), destination.c_str())) {
      all_restored = false;
    }
    if (notify) notify(0, destination.c_str(), entry.storedSize, reader.data_size(), context);
    blob_offset += entry.storedSize;
  }
  file_.reset();
  return all_restored ? 1 : 0;
}

}  // namespace setup
