// Engine libraries that fail at one step of the engine's creation, for the mediator's
// creation statuses. Built once per failure (ENGINE_FAILURE):
//   1  no DllGetClassObject export at all
//   2  DllGetClassObject refuses the class
//   3  the class factory refuses to make the engine

#include <windows.h>

#include <unknwn.h>

#include <new>

#include "engine/ui_engine.h"
#include "win/com_object.h"
#include "win/com_ptr.h"

#if ENGINE_FAILURE != 1

namespace {

class RefusingFactory final : public win::ComObject<IClassFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
#if ENGINE_FAILURE == 2
  (void)iid;
  return CLASS_E_CLASSNOTAVAILABLE;
#else
  auto* made = new (std::nothrow) RefusingFactory();
  if (!made) return E_OUTOFMEMORY;
  const win::ComPtr<RefusingFactory> factory(made);
  return factory->QueryInterface(iid, object);
#endif
}

#endif
