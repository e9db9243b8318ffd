// ZorqFlashUpdateDuiwnd: the client's side of the Flash-update window.

#include "api/frame_handlers.h"
#include "api/frame_registry.h"
#include "api/startup.h"

namespace client_ui {
namespace {

using Registry = FrameRegistry<FlashUpdateFrameHandler>;

// What Show and SetUpdateProgress return when no window object is registered under key_.
constexpr int kNoWindow = -1;

}  // namespace

std::shared_ptr<ZorqFlashUpdateDuiwnd> ZorqFlashUpdateDuiwnd::Create(HINSTANCE /*instance*/,
                                                                     Delegate* delegate) {
  return std::make_shared<ZorqFlashUpdateDuiwnd>(delegate);
}

ZorqFlashUpdateDuiwnd::ZorqFlashUpdateDuiwnd(Delegate* delegate) : delegate_(delegate), key_() {
  // Register gives key_ a fresh GUID, then builds a handler around delegate_ and a window object
  // that has that handler as its delegate.
  Registry::Register(&key_, delegate_);
}

ZorqFlashUpdateDuiwnd::~ZorqFlashUpdateDuiwnd() {
  // Destroys a live window first, so delegate_ hears OnWindowDestroyed before this destructor
  // finishes.
  Registry::Unregister(key_);
}

int ZorqFlashUpdateDuiwnd::Show(HWND parent, bool show, bool modal) {
  FlashUpdateFrame_Nubo* frame = Registry::Find(key_);
  if (!frame) return kNoWindow;
  // One handle at a time: a second Show reuses the open window.
  if (!::IsWindow(frame->GetHWND())) frame->CreateCentered(parent, L"");
  // Modal shows return ShowModal's result and ignore `show`; modeless ones return 0.
  if (modal) return static_cast<int>(frame->ShowModal());
  frame->ShowWindow(show, true);
  return 0;
}

int ZorqFlashUpdateDuiwnd::SetUpdateProgress(int percent, bool failed) {
  FlashUpdateFrame_Nubo* frame = Registry::Find(key_);
  if (!frame) return kNoWindow;
  frame->SetUpdateProgress(percent, failed);
  return 0;
}

bool ZorqFlashUpdateDuiwnd::IsValid() {
  FlashUpdateFrame_Nubo* frame = Registry::Find(key_);
  // False for an unregistered key, and for a window object with no live handle, as before the
  // first Show.
  return frame && ::IsWindow(frame->GetHWND());
}

}  // namespace client_ui

std::shared_ptr<client_ui::ZorqFlashUpdateDuiwnd> CreateFlashUpdateDuiWnd(
    HINSTANCE instance, client_ui::ZorqFlashUpdateDuiwnd::Delegate* delegate) {
  // UI setup runs before the facade and its window object are built.
  client_ui::EnsureUiInitialized(instance);
  return client_ui::ZorqFlashUpdateDuiwnd::Create(instance, delegate);
}
