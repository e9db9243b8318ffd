/*
 * Keeps a store file made of an 11-byte marker followed by a 7z archive, working on a temporary
 * copy of the archive part. Open copies everything past the marker into a work file, or creates a
 * marker-only store, and binds a CSevenZipArchive to that work file. Fetch and Commit both call
 * Open first, and Open does its work until it succeeds once. Fetch extracts the whole work archive
 * into a staging folder and copies one file out; Commit writes the rebuilt archive back after the
 * marker. The destructor releases the archive before removing the staging folder and work file.
 */
#include "payload/storage/combined_storage.h"

#include <cwchar>
#include <string>

#include "payload/sevenzip/sevenzip_library.h"
#include "util/file_copy.h"
#include "util/file_system.h"
#include "util/file_tree.h"
#include "util/path_text.h"
#include "util/work_names.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

bool ReadWholeFile(const wchar_t* path, std::string* bytes) {
  win::ScopedHandle file = OpenForRead(path, PathLength(path));
  if (!file) return false;
  LARGE_INTEGER size;
  // Sizes above 0x7FFFFFFF are refused so the length fits the single DWORD count passed to
  // ReadFile below.
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
  bytes->assign(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // An empty file skips ReadFile, so no address is taken into an empty string; a read shorter than
  // the file size counts as failure.
  return bytes->empty() ||
         (::ReadFile(file.get(), &(*bytes)[0], static_cast<DWORD>(bytes->size()), &read, nullptr) &&
          read == bytes->size());
}

// Writes all of `data` at the file's current position; false on a failed or short write.
bool WriteAll(HANDLE file, const char* data, std::size_t size) {
  DWORD written = 0;
  return ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

}  // namespace

CCombinedStorage::CCombinedStorage(const wchar_t* store_path, const wchar_t* seven_zip_path) {
  // Both paths are assigned before the results are combined, so one failing does not leave the
  // other unset.
  const bool store_fits = store_path_.Assign(store_path ? store_path : L"");
  const bool library_fits = seven_zip_path_.Assign(seven_zip_path ? seven_zip_path : L"");
  paths_fit_ = store_fits && library_fits;
}

CCombinedStorage::~CCombinedStorage() {
  // The archive, which was built on the work archive path, is released before that file and the
  // staging folder are removed.
  archive_.reset();
  // Stored files may come out read-only; the removal clears that and stays in the folder.
  if (staging_folder_[0]) RemoveFolderTree(staging_folder_);
  if (work_archive_path_[0]) DeleteFileIfPresent(work_archive_path_);
}

int CCombinedStorage::Open() {
  // Returns the cached 1 without touching the disk again once an earlier call succeeded.
  if (opened_) return opened_;
  if (!paths_fit_) return 0;
  // opened_ is set only at the end, so a failed Open makes new work names when it is retried.
  MakeWorkFileName(work_archive_path_);
  MakeWorkFolderName(staging_folder_, kMaxPathChars);

  if (FileExists(store_path_.c_str(), PathLength(store_path_.c_str()))) {
    std::string store;
    if (!ReadWholeFile(store_path_.c_str(), &store)) return 0;
    // A store too short to hold the marker opens without an archive.
    if (store.size() >= static_cast<std::size_t>(kStoreMarkerSize)) {
      win::ScopedHandle work = OpenForWrite(work_archive_path_, PathLength(work_archive_path_));
      if (!work) return 0;
      if (!WriteAll(work.get(), store.data() + kStoreMarkerSize, store.size() - kStoreMarkerSize) ||
          !::SetEndOfFile(work.get())) {
        // The handle is closed before the delete so the partial work file is not removed while
        // still open.
        work.reset();
        DeleteFileIfPresent(work_archive_path_);
        return 0;
      }
    }
  } else {
    // A missing store gets only the marker; no work file is written, and the archive object is
    // still bound to the work path.
    win::ScopedHandle created = OpenForWrite(store_path_.c_str(), PathLength(store_path_.c_str()));
    if (!created || !WriteAll(created.get(), kStoreMarker, kStoreMarkerSize)) return 0;
  }

  // Created once per object; a retried Open keeps the archive made earlier.
  if (!archive_) {
    archive_.reset(new CSevenZipArchive(work_archive_path_, seven_zip_path_.c_str()));
  }
  opened_ = 1;
  return opened_;
}

int CCombinedStorage::Fetch(const wchar_t* destination, const wchar_t* key) {
  if (!destination || !key) return 0;
  if (!Open()) return 0;
  // The library is loaded before extraction because extracting by index expects it to be loaded by
  // then.
  if (!LoadSevenZipLibrary(archive_->seven_zip_path())) return 0;
  // Any nonzero answer from extraction is failure; on success the staging folder holds every item.
  if (archive_->ExtractItems(staging_folder_, nullptr, kAllItems) != 0) return 0;

  ListedFiles staged;
  if (!ListFilesRecursive(staging_folder_, &staged, nullptr)) return 0;
  // Only the first key_length characters are compared, so an empty key matches the first staged
  // file, and a key longer than the name fails at the name's terminating zero.
  const std::size_t key_length = std::wcslen(key);
  for (const ListedFile& file : staged) {
    if (std::wcsncmp(file.findData.cFileName, key, key_length) == 0) {
      // The copy's own result is returned; a match whose copy fails gives 0 without trying later
      // files.
      return CopyFileMapped(file.path, destination);
    }
  }
  return 0;
}

int CCombinedStorage::Commit() {
  if (!Open()) return 0;
  // A store opened without an archive part made nothing in the work folder yet, and on a
  // machine that never held a work file the folder itself is missing.
  wchar_t work_folder[kMaxPathChars] = {};
  FolderPart(work_archive_path_, work_folder);
  // The result is ignored; a missing folder shows up as a failure of CommitItems or of reading the
  // work file.
  CreateFolderChain(work_folder, PathLength(work_folder));
  if (archive_->CommitItems() != 0) return 0;
  std::string archive_bytes;
  if (!ReadWholeFile(work_archive_path_, &archive_bytes)) return 0;
  win::ScopedHandle store = OpenForWrite(store_path_.c_str(), PathLength(store_path_.c_str()));
  if (!store) return 0;
  LARGE_INTEGER after_marker;
  after_marker.QuadPart = kStoreMarkerSize;
  // Writing starts after the marker, so the marker bytes already in the store are kept as they
  // are.
  if (!::SetFilePointerEx(store.get(), after_marker, nullptr, FILE_BEGIN)) return 0;
  if (!WriteAll(store.get(), archive_bytes.data(), archive_bytes.size())) return 0;
  // Cuts off any tail of a longer old archive: a 200-byte store committed with an empty archive
  // ends at 43 bytes.
  return ::SetEndOfFile(store.get()) ? 1 : 0;
}

}  // namespace setup
