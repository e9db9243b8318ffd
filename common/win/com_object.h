#pragma once
// IUnknown for the COM objects this project writes (archive callbacks and streams, the
// wizard engine and its class factory), so none of them repeats QueryInterface, AddRef
// and Release.
//
//   class CStream final : public win::ComObject<ISequentialInStream, IInStream> { ... };
//
// Each listed interface needs its identifier: a specialisation of win::InterfaceId next
// to the interface's declaration. QueryInterface answers IUnknown (through the first
// interface) and exactly the listed interfaces. The count is interlocked, because some
// callers (7z.dll) use their objects on worker threads; the last Release deletes.

#include <windows.h>

#include <unknwn.h>

namespace win {

template <typename Interface>
struct InterfaceId;  // static constexpr const IID& value() { return ...; }

template <>
struct InterfaceId<IClassFactory> {
  static const IID& value() { return IID_IClassFactory; }
};

template <typename First, typename... Rest>
class ComObject : public First, public Rest... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == InterfaceId<First>::value()) {
      *object = static_cast<First*>(this);
    } else {
      // The first listed interface that matches, in order.
      (void)((iid == InterfaceId<Rest>::value() && (*object = static_cast<Rest*>(this))) || ...);
    }
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(::InterlockedIncrement(&references_));
  }

  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = static_cast<ULONG>(::InterlockedDecrement(&references_));
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Only the last Release deletes. Virtual, so that it reaches the derived class; it
  // follows the interfaces' slots in the table and leaves their order alone.
  virtual ~ComObject() = default;

 private:
  LONG references_ = 0;
};

}  // namespace win
