#pragma once
// The storage store: a side file that keeps file contents under short string keys. On
// disk it is an 11-byte marker followed by a 7z archive whose item paths are the keys.
// An empty store is 43 bytes: the marker and the signature header of an empty archive.

#include <memory>

#include "payload/sevenzip/sevenzip_archive.h"
#include "util/path_length.h"

namespace setup {

// "@@*&^%$#@@" and a zero byte. Written, never checked: readers skip 11 bytes.
constexpr char kStoreMarker[] = "@@*&^%$#@@";
constexpr int kStoreMarkerSize = 11;

class CCombinedStorage {
 public:
  // Copies both paths (null becomes empty); nothing touches the disk.
  CCombinedStorage(const wchar_t* storePath, const wchar_t* sevenZipPath);
  // Removes the staging folder and the work archive file; never the store file.
  ~CCombinedStorage();
  CCombinedStorage(const CCombinedStorage&) = delete;
  CCombinedStorage& operator=(const CCombinedStorage&) = delete;

  // Copies the store's archive into a work file (a missing store is created with only
  // the marker). 1 when ready, at once when already open; 0 on failure.
  int Open();

  // Copies the first stored file, in listing order, whose name starts with `key`
  // (case-sensitive) to `destination`. Extracts the whole store anew on every call.
  // 1 on success, 0 when nothing matches or the store cannot be read.
  int Fetch(const wchar_t* destination, const wchar_t* key);

  // Rewrites the archive part of the store with the items queued since it was opened
  // (none in this system: the store comes out empty). The marker is left as it is.
  // 1 on success, 0 on failure (the store may then hold a cut archive).
  int Commit();

 private:
  int opened_ = 0;
  wchar_t storePath_[kMaxPathChars] = {};
  wchar_t workArchivePath_[kMaxPathChars] = {};
  wchar_t stagingFolder_[kMaxPathChars] = {};  // with a trailing backslash
  wchar_t sevenZipPath_[kMaxPathChars] = {};
  std::unique_ptr<CSevenZipArchive> archive_;
};

}  // namespace setup
