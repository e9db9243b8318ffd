#pragma once
// Owner of an opened or created registry key. The predefined roots (HKEY_LOCAL_MACHINE
// and the like) are never put in one: they are not closed.

#include <windows.h>

#include "win/scoped_handle.h"

namespace win {

using ScopedRegistryKey = ScopedGeneric<NullIsEmptyTraits<HKEY, &::RegCloseKey>>;

}  // namespace win
