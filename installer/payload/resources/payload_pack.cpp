/*
 * Packs a folder into an installer image's payload and "STORAGE" resources by way of work files.
 * The folder is combined into a combined file and a store. Both are then written as resources into
 * a copy of the image, and only when both writes succeed is the copy written over the image.
 */
#include "payload/resources/payload_pack.h"

#include <cwchar>

#include "payload/combined/combined_file.h"
#include "payload/combined/combined_format.h"
#include "payload/combined/file_bytes.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/resources/image_resource.h"
#include "payload/sevenzip/sevenzip_archive.h"
#include "payload/storage/combined_storage.h"
#include "util/file_system.h"
#include "util/path_text.h"

namespace setup {
namespace {

int PackPayload(const PayloadPaths& paths, const wchar_t* type, int identifier, int method,
                bool encrypt_payload) {
  if (!FolderExists(paths.folder, PathLength(paths.folder)) ||
      !FileExists(paths.image, PathLength(paths.image))) {
    return 0;
  }
  ScopedWorkFile image_copy(L".exe");
  ScopedWorkFile combined_path;
  ScopedWorkFile store_path;
  if (!CopyFileChecked(paths.image, image_copy.path())) return 0;
  {
    // The block ends both objects before their work files are read back as resource bytes.
    CCombinedStorage store(store_path.path(), paths.sevenZipPath);
    CCombinedFile combined(combined_path.path(), &store, 0, paths.sevenZipPath);
    if (encrypt_payload) combined.SetPayloadPassword(kPayloadPassword, true);
    // A folder that did not pack whole must not reach an installer.
    if (!combined.CombineFolder(paths.folder, kMaxPathChars, method)) return 0;
  }
  const bool payload_written =
      WriteImageResource(image_copy.path(), combined_path.path(), type, identifier) == 1;
  const bool store_written = WriteImageResource(image_copy.path(), store_path.path(),
                                                kStorageResourceType, kStorageResourceId) == 1;
  // If one write succeeded and the other failed, only the work copy holds the change.
  if (!payload_written || !store_written) return 0;
  return CopyFileChecked(image_copy.path(), paths.image) ? 1 : 0;
}

}  // namespace

int PackArchivePayload(const PayloadPaths& paths, bool encrypt_payload) {
  return PackPayload(paths, kArchiverResourceType, kArchiverResourceId, kMethodSevenZip,
                     encrypt_payload);
}

int PackEngineResource(const PayloadPaths& paths) {
  // The engine resource is never encrypted.
  return PackPayload(paths, kEngineResourceType, kEngineResourceId, kMethodZlib, false);
}

}  // namespace setup
