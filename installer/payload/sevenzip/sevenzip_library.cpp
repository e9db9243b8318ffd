/*
 * Holds one copy of the archive library for the whole process. LoadSevenZipLibrary loads it once
 * and keeps its CreateObject export in a function-local static. IsSevenZipLibraryLoaded reports
 * whether that export was found, and CreateSevenZipObject forwards to it. The library must be
 * loaded before any object can be created.
 */
#include "payload/sevenzip/sevenzip_library.h"

#include <utility>

#include "win/scoped_handle.h"

namespace setup {
namespace {

using CreateObjectFn = HRESULT(WINAPI*)(const GUID* class_id, const GUID* interface_id,
                                        void** object);

struct LoadedLibrary {
  win::ScopedModule module;  // freed when the process exits
  CreateObjectFn create_object = nullptr;
};

LoadedLibrary& TheLibrary() {
  static LoadedLibrary library;
  return library;
}

}  // namespace

bool LoadSevenZipLibrary(const wchar_t* dll_path) {
  LoadedLibrary& library = TheLibrary();
  // Once the library is loaded, this returns true whatever `dll_path` is, so the first successful
  // path wins.
  if (library.create_object) return true;
  if (!dll_path || !*dll_path) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  win::ScopedModule module(::LoadLibraryExW(dll_path, nullptr, 0));
  if (!module) return false;
  // Through void*: FARPROC and the export's real type are unrelated function types.
  const auto create_object = reinterpret_cast<CreateObjectFn>(
      reinterpret_cast<void*>(::GetProcAddress(module.get(), "CreateObject")));
  // Returning here lets the local ScopedModule unload the library, so a DLL without the export is
  // never kept.
  if (!create_object) return false;
  library.module = std::move(module);
  library.create_object = create_object;
  return true;
}

bool IsSevenZipLibraryLoaded() {
  return TheLibrary().create_object != nullptr;
}

HRESULT CreateSevenZipObject(const GUID& class_id, const GUID& interface_id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const CreateObjectFn create_object = TheLibrary().create_object;
  // Before a successful load, the caller gets this error and `*object` stays null.
  if (!create_object) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  return create_object(&class_id, &interface_id, object);
}

}  // namespace setup
