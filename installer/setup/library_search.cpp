#include "setup/library_search.h"

namespace setup {
namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

// Resolved at run time: the call exists only from a system update onwards.
SetDefaultDllDirectoriesFn FindSetDefaultDllDirectories() {
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return nullptr;
  return reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
}

}  // namespace

bool RestrictLibrarySearchToSystemFolder() {
  const SetDefaultDllDirectoriesFn set_default = FindSetDefaultDllDirectories();
  return set_default && set_default(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadLibraryWithItsFolder(const wchar_t* path) {
  if (!path || !*path) return nullptr;
  // The same update brings both the call and the search flags.
  if (FindSetDefaultDllDirectories()) {
    return ::LoadLibraryExW(path, nullptr,
                            LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  return ::LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace setup
