#include "setup/engine_module.h"

#include <string>

namespace setup {

CEngineModule::~CEngineModule() {
  if (object_) {
    object_->Release();
    object_ = nullptr;
  }
  if (module_ && ::FreeLibrary(module_)) module_ = nullptr;
}

bool CEngineModule::Load(const wchar_t* folder) {
  if (!module_) {
    if (!folder) return false;
    const std::wstring path = std::wstring(folder) + kEngineLibraryName;
    module_ = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module_) {
      const DWORD error = ::GetLastError();
      // The folder, not the file: a person looks there for what is missing.
      const std::wstring message =
          std::wstring(folder) + L", ErrorCode=" + std::to_wstring(static_cast<int>(error));
      ::MessageBoxW(nullptr, message.c_str(), nullptr, MB_OK);
      return false;
    }
    get_class_object_ = reinterpret_cast<GetClassObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(module_, "DllGetClassObject")));
  }
  return get_class_object_ != nullptr;
}

HRESULT CEngineModule::CreateEngine(REFIID iid, void** out) {
  if (!out) return -1;
  if (!::IsEqualIID(iid, IID_ISetupUIEngine)) return 0;
  HRESULT status = 0;
  if (!object_) {
    status = -1;
    IClassFactory* factory = nullptr;
    if (get_class_object_ &&
        SUCCEEDED(get_class_object_(CLSID_SetupUIEngine, IID_IClassFactory,
                                    reinterpret_cast<void**>(&factory))) &&
        factory) {
      if (SUCCEEDED(factory->CreateInstance(nullptr, IID_ISetupUIEngine,
                                            reinterpret_cast<void**>(&object_))) &&
          object_) {
        status = 0;
      } else {
        object_ = nullptr;
      }
      factory->Release();
    }
  }
  if (object_) {
    object_->AddRef();
    *out = object_;
  }
  return status;
}

}  // namespace setup
