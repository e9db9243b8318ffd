// ZorqUpdateDuiwnd: the client's side of the update progress window.

#include "api/frame_handlers.h"
#include "api/frame_registry.h"
#include "api/startup.h"

namespace client_ui {
namespace {

using Registry = FrameRegistry<UpdateFrameHandler>;

constexpr int kNoWindow = -1;

}  // namespace

std::shared_ptr<ZorqUpdateDuiwnd> ZorqUpdateDuiwnd::Create(HINSTANCE /*instance*/,
                                                           Delegate* delegate) {
  return std::make_shared<ZorqUpdateDuiwnd>(delegate);
}

ZorqUpdateDuiwnd::ZorqUpdateDuiwnd(Delegate* delegate) : delegate_(delegate), key_() {
  // Register takes the key's address and the delegate, every method below finds the frame by that
  // key, and the destructor removes it.
  Registry::Register(&key_, delegate_);
}

ZorqUpdateDuiwnd::~ZorqUpdateDuiwnd() {
  Registry::Unregister(key_);
}

HWND ZorqUpdateDuiwnd::GetSafeHandle() {
  UpdateFrameNubo* frame = Registry::Find(key_);
  return frame ? frame->GetHWND() : nullptr;
}

// Returns the handle that CreateCentered gives, or null when no frame is registered.
HWND ZorqUpdateDuiwnd::CreateMainFrame(HWND parent, const wchar_t* title) {
  UpdateFrameNubo* frame = Registry::Find(key_);
  return frame ? frame->CreateCentered(parent, title) : nullptr;
}

// Returns -1 only when no frame is registered; the show and focus flags are handed to the frame as
// given.
int ZorqUpdateDuiwnd::ShowMainFrame(bool show, bool take_focus) {
  UpdateFrameNubo* frame = Registry::Find(key_);
  if (!frame) return kNoWindow;
  frame->ShowWindow(show, take_focus);
  return 0;
}

bool ZorqUpdateDuiwnd::RecalcMainFrame() {
  UpdateFrameNubo* frame = Registry::Find(key_);
  if (!frame) return false;
  frame->ResizeClient(-1, -1);
  return true;
}

// Echoes the argument on success, so passing 40 returns 40; any value goes to the frame unchanged,
// and -1 signals that no frame is registered.
int ZorqUpdateDuiwnd::SetProgress(int progress) {
  UpdateFrameNubo* frame = Registry::Find(key_);
  if (!frame) return kNoWindow;
  frame->SetProgress(progress);
  return progress;
}

// Needs both a registered frame and a live window handle.
bool ZorqUpdateDuiwnd::IsValid() {
  UpdateFrameNubo* frame = Registry::Find(key_);
  return frame && ::IsWindow(frame->GetHWND());
}

}  // namespace client_ui

// Starts the framework with the caller's instance, if it has not been started yet, before creating
// the facade.
std::shared_ptr<client_ui::ZorqUpdateDuiwnd> CreateUpdateDuiWnd(
    HINSTANCE instance, client_ui::ZorqUpdateDuiwnd::Delegate* delegate) {
  client_ui::EnsureUiInitialized(instance);
  return client_ui::ZorqUpdateDuiwnd::Create(instance, delegate);
}
