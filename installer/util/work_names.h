#pragma once
// Names of work files and work folders under "<temp>\Z9HJ815\". Naming creates nothing:
// the folders appear when something is first created inside them.

#include <cstddef>

#include "util/path_length.h"

namespace setup {

// "<temp>\Z9HJ815\<n>_<tick:%04X><mix:%08X>", n counting work files from 1.
// `out` holds kMaxPathChars characters. 1, or 0 for a missing buffer.
int MakeWorkFileName(wchar_t* out);

// "<temp>\Z9HJ815\CC<n>_<tick:%04X><mix:%08X>\", n counting work folders from 1.
// 1, or 0 for a missing buffer or a negative capacity.
int MakeWorkFolderName(wchar_t* out, int capacity);

}  // namespace setup
