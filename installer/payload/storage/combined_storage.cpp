#include "payload/storage/combined_storage.h"

#include <cwchar>
#include <string>

#include "fsprim/force_delete.h"
#include "payload/sevenzip/sevenzip_library.h"
#include "util/file_copy.h"
#include "util/file_system.h"
#include "util/file_tree.h"
#include "util/path_text.h"
#include "util/work_names.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

void CopyPath(wchar_t* out, const wchar_t* path) {
  ::lstrcpynW(out, path ? path : L"", kMaxPathChars);
}

bool ReadWholeFile(const wchar_t* path, std::string* bytes) {
  win::ScopedHandle file = OpenForRead(path, PathLength(path));
  if (!file) return false;
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
  bytes->assign(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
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

CCombinedStorage::CCombinedStorage(const wchar_t* storePath, const wchar_t* sevenZipPath) {
  CopyPath(storePath_, storePath);
  CopyPath(sevenZipPath_, sevenZipPath);
}

CCombinedStorage::~CCombinedStorage() {
  archive_.reset();
  if (stagingFolder_[0]) {
    // Stored files may come out read-only, which the folder emptying would leave behind.
    ListedFiles staged;
    ListFilesRecursive(stagingFolder_, &staged, nullptr);
    for (const ListedFile& file : staged) ForceDeleteFile(file.path);
    DeleteFolderContents(stagingFolder_, PathLength(stagingFolder_), nullptr);
    RemoveFolder(stagingFolder_);
  }
  if (workArchivePath_[0]) DeleteFileIfPresent(workArchivePath_);
}

int CCombinedStorage::Open() {
  if (opened_) return opened_;
  MakeWorkFileName(workArchivePath_);
  MakeWorkFolderName(stagingFolder_, kMaxPathChars);

  if (FileExists(storePath_, PathLength(storePath_))) {
    std::string store;
    if (!ReadWholeFile(storePath_, &store)) return 0;
    // A store too short to hold the marker opens without an archive.
    if (store.size() >= static_cast<std::size_t>(kStoreMarkerSize)) {
      win::ScopedHandle work = OpenForWrite(workArchivePath_, PathLength(workArchivePath_));
      if (!work) return 0;
      if (!WriteAll(work.get(), store.data() + kStoreMarkerSize, store.size() - kStoreMarkerSize) ||
          !::SetEndOfFile(work.get())) {
        work.reset();
        DeleteFileIfPresent(workArchivePath_);
        return 0;
      }
    }
  } else {
    win::ScopedHandle created = OpenForWrite(storePath_, PathLength(storePath_));
    if (!created || !WriteAll(created.get(), kStoreMarker, kStoreMarkerSize)) return 0;
  }

  if (!archive_) archive_.reset(new CSevenZipArchive(workArchivePath_, sevenZipPath_));
  opened_ = 1;
  return opened_;
}

int CCombinedStorage::Fetch(const wchar_t* destination, const wchar_t* key) {
  if (!destination || !key) return 0;
  if (!Open()) return 0;
  if (!LoadSevenZipLibrary(archive_->sevenZipPath())) return 0;
  if (archive_->ExtractItems(stagingFolder_, nullptr, kAllItems) != 0) return 0;

  ListedFiles staged;
  if (!ListFilesRecursive(stagingFolder_, &staged, nullptr)) return 0;
  const std::size_t keyLength = std::wcslen(key);
  for (const ListedFile& file : staged) {
    if (std::wcsncmp(file.findData.cFileName, key, keyLength) == 0) {
      return CopyFileMapped(file.path, destination);
    }
  }
  return 0;
}

int CCombinedStorage::Commit() {
  if (!Open()) return 0;
  // A store opened without an archive part made nothing in the work folder yet, and on a
  // machine that never held a work file the folder itself is missing.
  wchar_t workFolder[kMaxPathChars] = {};
  FolderPart(workArchivePath_, workFolder);
  CreateFolderChain(workFolder, PathLength(workFolder));
  if (archive_->CommitItems() != 0) return 0;
  std::string archiveBytes;
  if (!ReadWholeFile(workArchivePath_, &archiveBytes)) return 0;
  win::ScopedHandle store = OpenForWrite(storePath_, PathLength(storePath_));
  if (!store) return 0;
  LARGE_INTEGER afterMarker;
  afterMarker.QuadPart = kStoreMarkerSize;
  if (!::SetFilePointerEx(store.get(), afterMarker, nullptr, FILE_BEGIN)) return 0;
  if (!WriteAll(store.get(), archiveBytes.data(), archiveBytes.size())) return 0;
  return ::SetEndOfFile(store.get()) ? 1 : 0;
}

}  // namespace setup
