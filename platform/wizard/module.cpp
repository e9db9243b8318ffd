// Parvel.dll's COM entry points: the class factory of the wizard engine.

#include <windows.h>

#include <unknwn.h>

#include <new>

#include "engine/ui_engine.h"
#include "module.h"
#include "win/com_object.h"
#include "win/com_ptr.h"
#include "wizard_engine.h"

namespace parvel {
namespace {

// The count behind DllCanUnloadNow. Each live EngineFactory and each LockServer(TRUE) raises it,
// and their counterparts lower it again.
LONG g_module_locks = 0;

class EngineFactory final : public win::ComObject<IClassFactory> {
 public:
  EngineFactory() { LockModule(); }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Aggregation is not offered, so any outer object is refused.
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* made = new (std::nothrow) WizardEngine();
    if (!made) return E_OUTOFMEMORY;
    // Held while asked: an unknown interface leaves the engine unowned, and it goes.
    const win::ComPtr<WizardEngine> engine(made);
    return engine->QueryInterface(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock)
      LockModule();
    else
      UnlockModule();
    return S_OK;
  }

 private:
  // Private, so the object is ended through its reference count; ending it gives back the
  // constructor's lock.
  ~EngineFactory() override { UnlockModule(); }
};

}  // namespace

void LockModule() {
  ::InterlockedIncrement(&g_module_locks);
}

void UnlockModule() {
  ::InterlockedDecrement(&g_module_locks);
}

}  // namespace parvel

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Only the engine's class is served; any other class id answers CLASS_E_CLASSNOTAVAILABLE, with
  // *object left null.
  if (clsid != setup::CLSID_SetupUIEngine) return CLASS_E_CLASSNOTAVAILABLE;
  auto* made = new (std::nothrow) parvel::EngineFactory();
  if (!made) return E_OUTOFMEMORY;
  // Held while queried, the same pattern as CreateInstance.
  const win::ComPtr<parvel::EngineFactory> factory(made);
  return factory->QueryInterface(iid, object);
}

STDAPI DllCanUnloadNow() {
  // A compare-exchange of 0 with 0 reads the count atomically without changing it.
  return ::InterlockedCompareExchange(&parvel::g_module_locks, 0, 0) == 0 ? S_OK : S_FALSE;
}
