#pragma once
// Putting a packed folder into an installer image: the folder becomes a combined file in
// the image's payload resource and an empty storage store its "STORAGE" resource. The
// image must already carry both resources (they can only be replaced). The image is
// changed through a copy, so a failed run leaves it as it was; work files are removed.
// Each answers 1 on success and 0 on failure.

#include "payload/resources/payload_paths.h"

namespace setup {

// paths.folder packed with method 2 into "ARCHIVER". With `encrypt_payload`, the payload
// archive is encrypted with the installer's fixed password, item names included, so a
// wrong password already fails when the archive is opened.
int PackArchivePayload(const PayloadPaths& paths, bool encrypt_payload = false);

// paths.folder packed with method 1 into "UIENGINE".
int PackEngineResource(const PayloadPaths& paths);

}  // namespace setup
