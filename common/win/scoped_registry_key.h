#pragma once
// Owner of an opened or created registry key. The predefined roots (HKEY_LOCAL_MACHINE
// and the like) are never put in one: they are not closed.

#include <windows.h>

#include "win/scoped_handle.h"

namespace win {

struct RegistryKeyTraits {
  using Handle = HKEY;
  static bool IsValid(Handle h) { return h != nullptr; }
  static Handle Null() { return nullptr; }
  static void Close(Handle h) { ::RegCloseKey(h); }
};
using ScopedRegistryKey = ScopedGeneric<RegistryKeyTraits>;

}  // namespace win
