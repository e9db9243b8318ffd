// ZorqProtectEyeDuiwnd: the client's side of the eye-protection window.

#include "api/frame_handlers.h"
#include "api/frame_registry.h"
#include "api/startup.h"

namespace client_ui {
namespace {

using Registry = FrameRegistry<ProtectEyeFrameHandler>;

constexpr int kNoWindow = -1;

}  // namespace

std::shared_ptr<ZorqProtectEyeDuiwnd> ZorqProtectEyeDuiwnd::Create(HINSTANCE /*instance*/,
                                                                   Delegate* delegate) {
  return std::make_shared<ZorqProtectEyeDuiwnd>(delegate);
}

ZorqProtectEyeDuiwnd::ZorqProtectEyeDuiwnd(Delegate* delegate) : delegate_(delegate), key_() {
  // Register takes the key's address and the delegate, later calls find the frame by that key, and
  // the destructor unregisters it.
  Registry::Register(&key_, delegate_);
}

ZorqProtectEyeDuiwnd::~ZorqProtectEyeDuiwnd() {
  Registry::Unregister(key_);
}

// Each call creates the window centred with an empty title. A modal show blocks and returns the
// close code; otherwise the window is shown with focus and 0 is returned. -1 means no frame is
// registered.
int ZorqProtectEyeDuiwnd::Show(HWND parent, bool modal) {
  ProtectEyeFrame_Nubo* frame = Registry::Find(key_);
  if (!frame) return kNoWindow;
  frame->CreateCentered(parent, L"");
  if (modal) return static_cast<int>(frame->ShowModal());
  frame->ShowWindow(true, true);
  return 0;
}

// False both when no frame is registered and when its handle is not a live window, for example
// after it has closed.
bool ZorqProtectEyeDuiwnd::IsValid() {
  ProtectEyeFrame_Nubo* frame = Registry::Find(key_);
  return frame && ::IsWindow(frame->GetHWND());
}

}  // namespace client_ui

std::shared_ptr<client_ui::ZorqProtectEyeDuiwnd> CreateProtectEyeDuiWnd(
    HINSTANCE instance, client_ui::ZorqProtectEyeDuiwnd::Delegate* delegate) {
  client_ui::EnsureUiInitialized(instance);
  return client_ui::ZorqProtectEyeDuiwnd::Create(instance, delegate);
}
