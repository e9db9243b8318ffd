#pragma once
// The process's one copy of the archive library (7z.dll): loaded from the path of
// whichever object first needs it, kept until the process exits, and reached only
// through its CreateObject export.

#include <windows.h>

namespace setup {

// Loads the library from `dll_path` unless the process already holds it. True when the
// library is loaded and exports CreateObject; a library without it is not kept.
bool LoadSevenZipLibrary(const wchar_t* dll_path);

bool IsSevenZipLibraryLoaded();

// The library's CreateObject; HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) while it is not
// loaded. The object comes back with a reference for the caller.
HRESULT CreateSevenZipObject(const GUID& class_id, const GUID& interface_id, void** object);

}  // namespace setup
