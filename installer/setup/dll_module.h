#pragma once
// A library loaded at run time on first use and freed with its owner. Plug-ins are looked
// up in the current directory first, because callers make the plug-in's folder current
// around their calls; otherwise the copy restored into the user-interface folder is
// taken. Never the installer's own folder or the search path: the installer runs
// elevated, often from a download folder where anyone may have left a library.

#include <windows.h>

#include <string>

#include "setup/library_search.h"

namespace setup {

// The path Load hands to LoadLibraryW for `library`: the current directory joined with
// the name when such a file exists there, else the user-interface folder joined with the
// name. Empty for an absent or empty name, or when neither folder can be had.
std::wstring CurrentDirectoryFirstPath(const wchar_t* library);

// Proxy is the deriving class; it names its library in Proxy::kLibraryName.
template <typename Proxy>
class NCDLLModuleImpl {
 public:
  NCDLLModuleImpl() = default;
  NCDLLModuleImpl(const NCDLLModuleImpl&) = delete;
  NCDLLModuleImpl& operator=(const NCDLLModuleImpl&) = delete;

  virtual ~NCDLLModuleImpl() { Unload(); }

  // True when the library is loaded; a library held before is freed first.
  virtual bool Load(const wchar_t* library) { return LoadPath(CurrentDirectoryFirstPath(library)); }

  // FreeLibrary's answer; false when nothing was loaded. The handle is forgotten either way.
  virtual bool Unload() {
    if (!module_) return false;
    const BOOL freed = ::FreeLibrary(module_);
    module_ = nullptr;
    return freed != FALSE;
  }

  // Null for an absent name or when nothing is loaded.
  virtual FARPROC GetProc(const char* name) const {
    if (!module_ || !name || !*name) return nullptr;
    return ::GetProcAddress(module_, name);
  }

  virtual bool IsLoaded() const { return module_ != nullptr; }

  // Loads `library` when nothing is loaded yet, then looks up `name`.
  virtual FARPROC GetProcLoad(const wchar_t* library, const char* name) {
    if (!module_) Load(library);
    return GetProc(name);
  }

  HMODULE module() const { return module_; }

 protected:
  // Frees what is held, then loads `path` (nothing for an empty path).
  bool LoadPath(const std::wstring& path) {
    Unload();
    if (path.empty()) return false;
    module_ = LoadLibraryWithItsFolder(path.c_str());
    return module_ != nullptr;
  }

  // The export `name` of the proxy's library as a `Fn`, or null.
  template <typename Fn>
  Fn Export(const char* name) {
    FARPROC proc = GetProcLoad(Proxy::kLibraryName, name);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc));
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace setup
