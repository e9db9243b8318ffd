#pragma once
// Restoring the installer's payloads from an executable image. The image is never read
// in place: it is copied to a work file first, since the running installer's own image
// is the usual source. Every work file is removed before the operation returns. Each
// answers 1 on success and 0 on failure.

#include "payload/resources/payload_paths.h"

namespace setup {

// "ARCHIVER" (method 2) with "STORAGE" into paths.folder, which must exist; every
// restored file is reported to paths.sink when there is one.
int ExtractArchivePayload(const PayloadPaths& paths);

// The same operation, for the uninstall catalog carried by an uninstaller image.
int ExtractCatalogPayload(const PayloadPaths& paths);

// "UIENGINE" (method 1) with "STORAGE" into paths.folder; reports nothing.
int ExtractEngineResource(const PayloadPaths& paths);

}  // namespace setup
