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
                bool encryptPayload) {
  if (!FolderExists(paths.folder, PathLength(paths.folder)) ||
      !FileExists(paths.image, PathLength(paths.image))) {
    return 0;
  }
  ScopedWorkFile imageCopy(L".exe");
  ScopedWorkFile combinedPath;
  ScopedWorkFile storePath;
  if (!CopyFileChecked(paths.image, imageCopy.path())) return 0;
  {
    CCombinedStorage store(storePath.path(), paths.sevenZipPath);
    CCombinedFile combined(combinedPath.path(), &store, 0, paths.sevenZipPath);
    if (encryptPayload) combined.SetPayloadPassword(kPayloadPassword, true);
    // A folder that did not pack whole must not reach an installer.
    if (!combined.CombineFolder(paths.folder, kMaxPathChars, method)) return 0;
  }
  const bool payloadWritten =
      WriteImageResource(imageCopy.path(), combinedPath.path(), type, identifier) == 1;
  const bool storeWritten = WriteImageResource(imageCopy.path(), storePath.path(),
                                               kStorageResourceType, kStorageResourceId) == 1;
  if (!payloadWritten || !storeWritten) return 0;
  return CopyFileChecked(imageCopy.path(), paths.image) ? 1 : 0;
}

}  // namespace

int PackArchivePayload(const PayloadPaths& paths, bool encryptPayload) {
  return PackPayload(paths, kArchiverResourceType, kArchiverResourceId, kMethodSevenZip,
                     encryptPayload);
}

int PackEngineResource(const PayloadPaths& paths) {
  return PackPayload(paths, kEngineResourceType, kEngineResourceId, kMethodZlib, false);
}

}  // namespace setup
