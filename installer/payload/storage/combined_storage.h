#pragma once
// The storage store: a side file that keeps file contents under short string keys. On
// disk it is an 11-byte marker followed by a 7z archive whose item paths are the keys.
// An empty store is 43 bytes: the marker and the signature header of an empty archive.

#include <memory>

#include "payload/sevenzip/sevenzip_archive.h"
#include "util/path_buffer.h"
#include "util/path_length.h"

namespace setup {

// "@@*&^%$#@@" and a zero byte. Written, never checked: readers skip 11 bytes.
constexpr char kStoreMarker[] = "@@*&^%$#@@";
constexpr int kStoreMarkerSize = 11;

class CCombinedStorage {
 public:
  // Copies both paths (null becomes empty); nothing touches the disk. A path too long for
  // the installer's buffers is refused, not cut: every operation then answers 0.
  CCombinedStorage(const wchar_t* store_path, const wchar_t* seven_zip_path);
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
  PathBuffer store_path_;
  wchar_t work_archive_path_[kMaxPathChars] = {};
  wchar_t staging_folder_[kMaxPathChars] = {};  // with a trailing backslash
  PathBuffer seven_zip_path_;
  bool paths_fit_ = false;
  std::unique_ptr<CSevenZipArchive> archive_;
};

}  // namespace setup
