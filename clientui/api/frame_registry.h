#pragma once
// The process-wide registry of the small windows: one map per window kind, from the GUID
// a facade holds to the handler that owns the facade's window object. Facades never
// point at their window; they find it here by key, so a copied facade reaches the same
// window and a facade whose key is gone answers its failure values.

#include <windows.h>

#include <objbase.h>

#include <map>
#include <memory>

namespace client_ui {

// Data1, then Data2, then Data3, then the bytes of Data4 in order, all unsigned; the
// first difference decides.
struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const {
    if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
    for (int i = 0; i < 8; ++i) {
      if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
    }
    return false;
  }
};

// `Handler` is a kind's handler: built from the client's delegate, it holds the window
// object (`Handler::Window`, made from the handler as its delegate) in `window`.
template <typename Handler>
class FrameRegistry {
 public:
  using Map = std::map<GUID, std::unique_ptr<Handler>, GuidLess>;
  using Window = typename Handler::Window;

  // Registers a new window object under a fresh key, unless `key` is registered already.
  static void Register(GUID* key, typename Handler::ClientDelegate* client) {
    if (Handlers().count(*key)) return;
    *key = GUID();
    ::CoCreateGuid(key);
    auto handler = std::make_unique<Handler>(client);
    handler->window = std::make_shared<Window>(handler.get());
    Handlers()[*key] = std::move(handler);
  }

  // Destroys a live window first, so its delegate hears OnWindowDestroyed before this
  // returns; then the window object and the handler go. A window whose handle is already
  // being destroyed (its owner went from inside OnWindowDestroyed) is not destroyed again.
  static void Unregister(const GUID& key) {
    auto found = Handlers().find(key);
    if (found == Handlers().end()) return;
    if (Handler* handler = found->second.get()) {
      if (std::shared_ptr<Window> window = std::move(handler->window)) {
        if (window->HasLiveHandle()) ::DestroyWindow(window->GetHWND());
        Window::Release(std::move(window));
      }
    }
    Handlers().erase(key);
  }

  // The window object registered under `key`, or null.
  static Window* Find(const GUID& key) {
    auto found = Handlers().find(key);
    if (found == Handlers().end() || !found->second) return nullptr;
    return found->second->window.get();
  }

  static Map& Handlers() {
    // Never destroyed: a client may let its last facade go after the library's own
    // statics are gone.
    static Map* const handlers = new Map;
    return *handlers;
  }
};

}  // namespace client_ui
