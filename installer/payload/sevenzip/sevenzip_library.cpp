#include "payload/sevenzip/sevenzip_library.h"

#include <utility>

#include "win/scoped_handle.h"

namespace setup {
namespace {

using CreateObjectFn = HRESULT(WINAPI*)(const GUID* classId, const GUID* interfaceId,
                                        void** object);

struct LoadedLibrary {
  win::ScopedModule module;  // freed when the process exits
  CreateObjectFn createObject = nullptr;
};

LoadedLibrary& TheLibrary() {
  static LoadedLibrary library;
  return library;
}

}  // namespace

bool LoadSevenZipLibrary(const wchar_t* dllPath) {
  LoadedLibrary& library = TheLibrary();
  if (library.createObject) return true;
  if (!dllPath || !*dllPath) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  win::ScopedModule module(::LoadLibraryExW(dllPath, nullptr, 0));
  if (!module) return false;
  // Through void*: FARPROC and the export's real type are unrelated function types.
  const auto createObject = reinterpret_cast<CreateObjectFn>(
      reinterpret_cast<void*>(::GetProcAddress(module.get(), "CreateObject")));
  if (!createObject) return false;
  library.module = std::move(module);
  library.createObject = createObject;
  return true;
}

bool IsSevenZipLibraryLoaded() {
  return TheLibrary().createObject != nullptr;
}

HRESULT CreateSevenZipObject(const GUID& classId, const GUID& interfaceId, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const CreateObjectFn createObject = TheLibrary().createObject;
  if (!createObject) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  return createObject(&classId, &interfaceId, object);
}

}  // namespace setup
