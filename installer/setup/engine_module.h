#pragma once
// The wizard engine library and the one engine object made through its class factory.

#include <windows.h>

#include "engine/ui_engine.h"
#include "win/com_ptr.h"
#include "win/scoped_handle.h"

namespace setup {

class CEngineModule {
 public:
  CEngineModule() = default;
  // Releases the engine object, then frees the library.
  ~CEngineModule() = default;
  CEngineModule(const CEngineModule&) = delete;
  CEngineModule& operator=(const CEngineModule&) = delete;

  // Loads folder + "Parvel.dll" unless loaded and looks up DllGetClassObject. When the
  // library cannot be loaded, shows "<folder>, ErrorCode=<last error>". True when the
  // export is known.
  bool Load(const wchar_t* folder);

  // Hands out the engine object with a reference added for `out`, creating it through the
  // class factory on first use. -1 without `out` or when the object cannot be made; 0
  // otherwise. A different interface than ISetupUIEngine answers 0 and hands out nothing.
  HRESULT CreateEngine(REFIID iid, void** out);

 private:
  using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

  // In this order, so that the object is released before its library is freed.
  win::ScopedModule module_;
  GetClassObjectFn get_class_object_ = nullptr;
  win::ComPtr<ISetupUIEngine> object_;
};

}  // namespace setup
