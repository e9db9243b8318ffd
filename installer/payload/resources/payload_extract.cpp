/*
 * Restores one payload resource of an installer image into a folder. The image is copied to a work
 * file, and the payload and "STORAGE" resources are read from that copy into two more work files.
 * A combined file built on the store then extracts into the folder. The three public functions
 * differ only in the resource, the method, and whether per-file reports reach the sink.
 */
#include "payload/resources/payload_extract.h"

#include <cwchar>

#include "payload/combined/combined_file.h"
#include "payload/combined/combined_format.h"
#include "payload/combined/file_bytes.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/resources/image_resource.h"
#include "payload/storage/combined_storage.h"
#include "util/file_system.h"
#include "util/path_text.h"

namespace setup {
namespace {

void ForwardToSink(std::uint32_t, const wchar_t* path, std::uint32_t stored_size,
                   std::uint32_t data_size, void* context) {
  // The first argument is ignored; context is the sink that is passed alongside this function.
  static_cast<CCInstallBuilderEventNotify*>(context)->OnFileExtracted(path, stored_size, data_size);
}

int ExtractPayload(const PayloadPaths& paths, const wchar_t* type, int identifier, int method,
                   CCInstallBuilderEventNotify* sink) {
  if (!FolderExists(paths.folder, PathLength(paths.folder)) ||
      !FileExists(paths.image, PathLength(paths.image))) {
    return 0;
  }
  ScopedWorkFile image_copy(L".exe");
  ScopedWorkFile combined_path;
  ScopedWorkFile store_path;
  if (!CopyFileChecked(paths.image, image_copy.path())) return 0;
  // Both are read, whichever fails: the store is needed even when it holds nothing.
  const bool payload_read =
      ReadImageResource(image_copy.path(), type, identifier, combined_path.path()) == 1;
  const bool store_read = ReadImageResource(image_copy.path(), kStorageResourceType,
                                            kStorageResourceId, store_path.path()) == 1;
  if (!payload_read || !store_read) return 0;

  // The store and the combined file are declared after the work files, so they are destroyed
  // before the work files are removed.
  CCombinedStorage store(store_path.path(), paths.sevenZipPath);
  CCombinedFile combined(combined_path.path(), &store, 0, paths.sevenZipPath);
  return combined.ExtractToFolder(paths.folder, kMaxPathChars, nullptr, nullptr, method,
                                  sink ? ForwardToSink : nullptr, sink);
}

}  // namespace

int ExtractArchivePayload(const PayloadPaths& paths) {
  return ExtractPayload(paths, kArchiverResourceType, kArchiverResourceId, kMethodSevenZip,
                        paths.sink);
}

int ExtractCatalogPayload(const PayloadPaths& paths) {
  return ExtractArchivePayload(paths);
}

int ExtractEngineResource(const PayloadPaths& paths) {
  // Because a null sink is passed, paths.sink gets no reports here even when it is set.
  return ExtractPayload(paths, kEngineResourceType, kEngineResourceId, kMethodZlib, nullptr);
}

}  // namespace setup
