// Parvel.dll's COM entry points: the class factory of the wizard engine.

#include <windows.h>

#include <unknwn.h>

#include <new>

#include "engine/ui_engine.h"
#include "module.h"
#include "wizard_engine.h"

namespace parvel {
namespace {

LONG g_module_locks = 0;

class EngineFactory final : public IClassFactory {
 public:
  EngineFactory() { LockModule(); }
  EngineFactory(const EngineFactory&) = delete;
  EngineFactory& operator=(const EngineFactory&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(::InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    WizardEngine* engine = new (std::nothrow) WizardEngine();
    if (!engine) return E_OUTOFMEMORY;
    const HRESULT result = engine->QueryInterface(iid, object);
    engine->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock)
      LockModule();
    else
      UnlockModule();
    return S_OK;
  }

 private:
  ~EngineFactory() { UnlockModule(); }

  LONG references_ = 1;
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
  if (clsid != setup::CLSID_SetupUIEngine) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) parvel::EngineFactory();
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT result = factory->QueryInterface(iid, object);
  factory->Release();
  return result;
}

STDAPI DllCanUnloadNow() {
  return ::InterlockedCompareExchange(&parvel::g_module_locks, 0, 0) == 0 ? S_OK : S_FALSE;
}
