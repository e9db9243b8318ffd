/*
 * Loads the engine library once, keeps its DllGetClassObject export, and creates a single engine
 * object through the class factory on first request; later requests hand out that same cached
 * object.
 */
#include "setup/engine_module.h"

#include <string>

#include "setup/library_search.h"

namespace setup {

bool CEngineModule::Load(const wchar_t* folder) {
  // Only the first successful call loads anything. After that, folder is ignored and the result
  // only tells whether the export was found.
  if (!module_) {
    if (!folder) return false;
    // The name is appended directly, so folder must already end with a separator.
    const std::wstring path = std::wstring(folder) + kEngineLibraryName;
    // The engine may bring neighbours of its own in its folder.
    module_.reset(LoadLibraryWithItsFolder(path.c_str()));
    if (!module_) {
      // Read immediately, before MessageBoxW can overwrite the last error.
      const DWORD error = ::GetLastError();
      // The folder, not the file: a person looks there for what is missing.
      const std::wstring message =
          std::wstring(folder) + L", ErrorCode=" + std::to_wstring(static_cast<int>(error));
      ::MessageBoxW(nullptr, message.c_str(), nullptr, MB_OK);
      return false;
    }
    get_class_object_ = reinterpret_cast<GetClassObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(module_.get(), "DllGetClassObject")));
  }
  return get_class_object_ != nullptr;
}

HRESULT CEngineModule::CreateEngine(REFIID iid, void** out) {
  if (!out) return -1;
  // Any other interface answers 0 and leaves *out untouched.
  if (!::IsEqualIID(iid, IID_ISetupUIEngine)) return 0;
  HRESULT status = 0;
  // Creation happens only while no object is cached; a failure leaves status at -1 and *out unset.
  if (!object_) {
    status = -1;
    win::ComPtr<IClassFactory> factory;
    if (get_class_object_ &&
        SUCCEEDED(
            get_class_object_(CLSID_SetupUIEngine, IID_IClassFactory, factory.ReceiveVoid())) &&
        factory) {
      win::ComPtr<ISetupUIEngine> made;
      if (SUCCEEDED(factory->CreateInstance(nullptr, IID_ISetupUIEngine, made.ReceiveVoid())) &&
          made) {
        object_ = made;
        status = 0;
      }
    }
  }
  // Hands out a reference of its own through Detach, while object_ keeps its reference.
  if (object_) *out = win::ComPtr<ISetupUIEngine>(object_).Detach();
  return status;
}

}  // namespace setup
