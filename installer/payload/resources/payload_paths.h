#pragma once
// The argument of every payload operation.

#include "payload/resources/install_event_notify.h"
#include "util/path_length.h"

namespace setup {

struct PayloadPaths {
  wchar_t folder[kMaxPathChars];        // the folder to restore into, or to pack
  wchar_t image[kMaxPathChars];         // the executable image read or changed
  wchar_t sevenZipPath[kMaxPathChars];  // full path of 7z.dll
  CCInstallBuilderEventNotify* sink;    // per-file progress, or null; not owned
};

// Fills `paths`; false (and nothing usable) when a path does not fit its buffer.
bool MakePayloadPaths(const wchar_t* folder, const wchar_t* image, const wchar_t* seven_zip_path,
                      CCInstallBuilderEventNotify* sink, PayloadPaths* paths);

}  // namespace setup
