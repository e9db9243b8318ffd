#include "payload/catalog/uninstaller_image.h"

#include <cwchar>

#include "payload/catalog/uninstall_catalog.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/resources/payload_pack.h"
#include "util/file_system.h"
#include "util/path_text.h"

namespace setup {

// Packs the catalog of paths.folder into paths.image. The work folder lives until
// PackArchivePayload returns, because the packing paths point into it.
int PackUninstallCatalog(const PayloadPaths& paths) {
  if (!FolderExists(paths.folder, PathLength(paths.folder)) ||
      !FileExists(paths.image, PathLength(paths.image))) {
    return 0;
  }
  ScopedWorkFolder catalog_folder;
  // Every check happens before the image is touched, so these early failures leave it as it was.
  if (!catalog_folder.valid() || !WriteUninstallCatalog(paths.folder, catalog_folder.path())) {
    return 0;
  }
  // The catalog folder packs into a one-entry "ARCHIVER" with an empty store.
  PayloadPaths packing;
  if (!MakePayloadPaths(catalog_folder.path(), paths.image, paths.sevenZipPath, nullptr,
                        &packing)) {
    return 0;
  }
  return PackArchivePayload(packing);
}

}  // namespace setup
