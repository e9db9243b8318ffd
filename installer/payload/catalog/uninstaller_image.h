#pragma once
// Turning a copy of the installer into an uninstaller image: its "ARCHIVER" resource
// then holds a combined file with the uninstall catalog of an installed folder as its
// only entry.

#include "payload/resources/payload_paths.h"

namespace setup {

// paths.folder: the installed folder to list; paths.image: the image to change;
// paths.sevenZipPath: 7z.dll. 1 on success; on failure the image is left as it was and
// no work file or work folder remains.
int PackUninstallCatalog(const PayloadPaths& paths);

}  // namespace setup
