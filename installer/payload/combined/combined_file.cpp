#include "payload/combined/combined_file.h"

#include <cstring>
#include <cwchar>

#include "payload/combined/combined_records.h"
#include "payload/combined/entry_blob.h"
#include "payload/combined/file_bytes.h"
#include "payload/combined/payload_codec.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/storage/combined_storage.h"
#include "util/file_system.h"
#include "util/file_tree.h"
#include "util/path_buffer.h"
#include "util/path_text.h"

namespace setup {
namespace {

constexpr std::uint64_t kMaxPayloadSize = 0xFFFFFFFFu;

bool IsKnownMethod(int method) {
  return method == kMethodZlib || method == kMethodSevenZip;
}

// A marker read into a zero-filled buffer one character longer than the marker, so a
// short read or missing terminator simply fails the comparison.
bool MarkerAt(HANDLE file, const LARGE_INTEGER& offset, DWORD moveMethod, const wchar_t* marker) {
  wchar_t text[kCombinedMarkerSize / sizeof(wchar_t) + 1] = {};
  DWORD read = 0;
  if (::SetFilePointerEx(file, offset, nullptr, moveMethod)) {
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

// The entry's name as text, terminated even when the record's field is not.
void EntryNameText(const CombinedEntry& entry, wchar_t (&name)[kEntryNameChars]) {
  const std::size_t length = ::wcsnlen(entry.name, kEntryNameChars - 1);
  std::wmemcpy(name, entry.name, length);
  name[length] = L'\0';
}

}  // namespace

CCombinedFile::CCombinedFile(const wchar_t* path, CCombinedStorage* storage,
                             std::uint32_t extraSize, const wchar_t* sevenZipPath)
    : extraCapacity_(extraSize), extra_(extraSize, 0), storage_(storage) {
  ::lstrcpynW(path_, path ? path : L"", kMaxPathChars);
  ::lstrcpynW(sevenZipPath_, sevenZipPath ? sevenZipPath : L"", kMaxPathChars);
}

CCombinedFile::~CCombinedFile() = default;

void CCombinedFile::SetPayloadPassword(const wchar_t* password, bool encryptHeaders) {
  payloadPassword_ = password ? password : L"";
  encryptPayloadHeaders_ = encryptHeaders;
}

int CCombinedFile::IsCombinedFile() {
  file_ = OpenForRead(path_, PathLength(path_));
  if (!file_) return 0;
  LARGE_INTEGER start = {};
  LARGE_INTEGER beforeEnd;
  beforeEnd.QuadPart = -static_cast<LONGLONG>(kCombinedMarkerSize);
  const bool head = MarkerAt(file_.get(), start, FILE_BEGIN, kCombinedHeadMarker);
  const bool tail = MarkerAt(file_.get(), beforeEnd, FILE_END, kCombinedTailMarker);
  file_.reset();
  return head && tail ? 1 : 0;
}

int CCombinedFile::ReadHead(void* buffer, int count) {
  if (!buffer || count <= 0) return 0;
  file_ = OpenForRead(path_, PathLength(path_));
  const bool read = file_ && ReadExactlyAt(file_.get(), 0, buffer, static_cast<std::size_t>(count));
  file_.reset();
  return read ? count : 0;
}

// Writes the uncompressed payload, records then data area, into the open index file.
bool CCombinedFile::WritePayloadFile(HANDLE index, const wchar_t* root, int method) {
  ListedFiles files;
  if (!ListFilesRecursive(root, &files, nullptr)) return false;
  ScopedWorkFile dataPath;
  win::ScopedHandle data = OpenForWrite(dataPath.path(), PathLength(dataPath.path()));
  if (!data) return false;

  for (std::size_t i = 0; i < files.size(); ++i) {
    const ListedFile& file = files[i];
    wchar_t name[kMaxPathChars];
    RelativePart(file.path, root, name);
    ScopedWorkFile blob;
    std::uint64_t appended = 0;
    if (!MakeEntryBlob(method, file.path, name, blob.path(), sevenZipPath_) ||
        !AppendFileTo(data.get(), blob.path(), &appended)) {
      return false;
    }
    if (appended > kMaxPayloadSize) return false;
    const CombinedEntry entry = MakeCombinedEntry(static_cast<std::uint32_t>(i), file.findData,
                                                  static_cast<std::uint32_t>(appended), name);
    if (!WriteAll(index, &entry, sizeof(entry))) return false;
  }
  entryCount_ = static_cast<std::uint32_t>(files.size());
  data.reset();
  std::uint64_t dataSize = 0;
  return AppendFileTo(index, dataPath.path(), &dataSize);
}

int CCombinedFile::CombineFolder(const wchar_t* folder, int maxChars, int method) {
  if (!folder || maxChars <= 0 || !IsKnownMethod(method)) return 0;
  PathBuffer root;
  if (!root.Assign(folder, maxChars) || root.empty() || !root.EnsureTrailingSeparator()) return 0;
  if (!FolderExists(root.c_str(), static_cast<int>(root.length()))) return 0;

  ScopedWorkFile indexPath;
  {
    win::ScopedHandle index = OpenForWrite(indexPath.path(), PathLength(indexPath.path()));
    if (!index || !WritePayloadFile(index.get(), root.c_str(), method)) return 0;
  }
  if (storage_ && !storage_->Open()) return 0;

  // Written anew: bytes of an earlier file at this path would end up inside the payload.
  file_ = OpenForWrite(path_, PathLength(path_));
  if (!file_ || !::SetEndOfFile(file_.get())) return 0;
  const CombinedHeader header = {packed_, entryCount_, extraCapacity_};
  if (!WriteAll(file_.get(), kCombinedHeadMarker, kCombinedMarkerSize) ||
      !WriteAll(file_.get(), &header, sizeof(header)) ||
      (!extra_.empty() && !WriteAll(file_.get(), extra_.data(), extra_.size()))) {
    file_.reset();
    return 0;
  }
  extraSize_ = extraCapacity_;

  // A failed compression leaves the file without its tail marker, which every reader
  // refuses.
  ScopedWorkFile compressed;
  PayloadCodec codec;
  codec.method = method;
  codec.sevenZipPath = sevenZipPath_;
  codec.password = payloadPassword_;
  codec.encryptHeaders = encryptPayloadHeaders_;
  std::uint64_t appended = 0;
  if (!CompressPayload(codec, indexPath.path(), compressed.path()) ||
      !AppendFileTo(file_.get(), compressed.path(), &appended) ||
      !WriteAll(file_.get(), kCombinedTailMarker, kCombinedMarkerSize)) {
    file_.reset();
    return 0;
  }
  file_.reset();
  if (storage_ && !storage_->Commit()) return 0;
  return 1;
}

bool CCombinedFile::ReadPayload(int method, unsigned char** extraOut, std::uint32_t* extraSizeOut,
                                std::vector<unsigned char>* payload) {
  payload->clear();
  file_ = OpenForRead(path_, PathLength(path_));
  LARGE_INTEGER fileSize;
  CombinedHeader header;
  if (!file_ || !::GetFileSizeEx(file_.get(), &fileSize) ||
      !ReadExactlyAt(file_.get(), kCombinedHeaderOffset, &header, sizeof(header))) {
    file_.reset();
    return false;
  }
  packed_ = header.packed;
  entryCount_ = header.entryCount;
  extraSize_ = header.extraSize;

  // The extra block and both markers must fit in the file, and the payload in 32 bits.
  const std::uint64_t framing =
      std::uint64_t{kCombinedExtraOffset} + extraSize_ + kCombinedMarkerSize;
  const std::uint64_t size = static_cast<std::uint64_t>(fileSize.QuadPart);
  if (framing > size || size - framing > kMaxPayloadSize) {
    file_.reset();
    return false;
  }
  if (extraOut && extraSizeOut) {
    extra_.assign(extraSize_, 0);
    extraCapacity_ = extraSize_;
    if (extraSize_ > 0 &&
        !ReadExactlyAt(file_.get(), kCombinedExtraOffset, extra_.data(), extra_.size())) {
      file_.reset();
      return false;
    }
    *extraOut = extra_.data();
    *extraSizeOut = extraSize_;
  }
  payload->resize(static_cast<std::size_t>(size - framing));
  const bool read = payload->empty() ||
                    ReadExactlyAt(file_.get(), kCombinedExtraOffset + std::uint64_t{extraSize_},
                                  payload->data(), payload->size());
  file_.reset();
  if (!read) return false;
  if (!packed_) return true;

  ScopedWorkFile packedPath;
  ScopedWorkFile outputPath;
  PayloadCodec codec;
  codec.method = method;
  codec.sevenZipPath = sevenZipPath_;
  if (!WriteWholeFile(packedPath.path(), payload->data(), payload->size()) ||
      !WriteWholeFile(outputPath.path(), nullptr, 0) ||
      !DecompressPayload(codec, packedPath.path(), outputPath.path()) ||
      !ReadWholeFile(outputPath.path(), payload)) {
    payload->clear();
    return false;
  }
  // Nothing decompressed counts as a failed decompression (a file packed from an empty
  // folder restores nothing).
  return !payload->empty();
}

int CCombinedFile::ReadDirectory(int method, CombinedDirectory* directory) {
  if (!directory || !IsKnownMethod(method) || !IsCombinedFile()) return 0;
  std::vector<unsigned char> payload;
  CombinedPayloadView view;
  if (!ReadPayload(method, nullptr, nullptr, &payload) ||
      !view.Attach(payload.data(), payload.size(), entryCount_)) {
    return 0;
  }
  directory->header = {packed_, entryCount_, extraSize_};
  directory->dataSize = view.dataSize();
  directory->entries.clear();
  for (std::uint32_t i = 0; i < view.entryCount(); ++i) directory->entries.push_back(view.Entry(i));
  return 1;
}

bool CCombinedFile::RestoreEntry(int method, const CombinedEntry& entry, const unsigned char* blob,
                                 const wchar_t* destination) {
  ScopedWorkFile blobPath;
  if (entry.storageFlag == kStoredInDataArea &&
      !WriteWholeFile(blobPath.path(), blob, entry.storedSize)) {
    return false;
  }
  {
    // Created (with its folders) and emptied first: an entry whose content cannot be had
    // still leaves an empty file rather than an older one.
    win::ScopedHandle created = OpenForWrite(destination, PathLength(destination));
    if (!created || !::SetEndOfFile(created.get())) return false;
  }
  wchar_t name[kEntryNameChars];
  EntryNameText(entry, name);
  bool restored = false;
  if (entry.storageFlag == kStoredInDataArea) {
    restored = RestoreEntryBlob(method, blobPath.path(), name, destination, sevenZipPath_);
  } else if (entry.storageFlag == kStoredInStore && method == kMethodSevenZip && storage_) {
    wchar_t key[kStorageKeyChars];
    const std::size_t keyLength = ::wcsnlen(entry.storageKey, kStorageKeyChars - 1);
    std::wmemcpy(key, entry.storageKey, keyLength);
    key[keyLength] = L'\0';
    restored = storage_->Fetch(destination, key) == 1;
  }
  SetEntryTimes(destination, entry);
  return restored;
}

int CCombinedFile::ExtractToFolder(const wchar_t* folder, int maxChars, unsigned char** extraOut,
                                   std::uint32_t* extraSizeOut, int method, ExtractNotify notify,
                                   void* context) {
  if (!folder || maxChars <= 0 || !IsKnownMethod(method)) return 0;
  PathBuffer root;
  if (!root.Assign(folder, maxChars) || root.empty()) return 0;
  // A root too long for a separator gets none; every name then overflows the buffer and
  // is refused, so nothing lands beside the root.
  if (root.length() < static_cast<std::size_t>(kMaxPathChars - 1)) root.EnsureTrailingSeparator();

  if (!IsCombinedFile()) return 0;
  std::vector<unsigned char> payload;
  CombinedPayloadView view;
  if (!ReadPayload(method, extraOut, extraSizeOut, &payload) ||
      !view.Attach(payload.data(), payload.size(), entryCount_)) {
    return 0;
  }

  bool allRestored = true;
  for (std::uint32_t i = 0; i < view.entryCount(); ++i) {
    const CombinedEntry entry = view.Entry(i);
    wchar_t name[kEntryNameChars];
    EntryNameText(entry, name);
    PathBuffer destination = root;
    const bool fits = destination.Append(name);
    // A name that would leave the root is skipped; the entry still counts for progress.
    if (!fits || !IsRestorableEntryName(entry) ||
        !RestoreEntry(method, entry, view.Blob(i), destination.c_str())) {
      allRestored = false;
    }
    if (notify) notify(0, destination.c_str(), entry.storedSize, view.dataSize(), context);
  }
  return allRestored ? 1 : 0;
}

}  // namespace setup
