// The exported main-window facade: every method holds the window object for its duration
// and answers -1 (or null, or false) when there is none.
#include <memory>
#include <utility>

#include "api/language.h"
#include "api/main_frame_mediator.h"
#include "api/startup.h"
#include "mainframe/main_frame.h"
#include "wintrel/main_window.h"

namespace client_ui {
namespace {

// WS_VISIBLE | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, and files may be dropped on it.
constexpr DWORD kMainFrameStyle = 0x12CF0000;
constexpr DWORD kMainFrameExStyle = WS_EX_ACCEPTFILES;

// Returns a copy of the mediator's pointer, so the caller keeps the window alive for its whole
// call even if the mediator is deleted or given another window meanwhile; a null mediator gives an
// empty pointer.
std::shared_ptr<MainFrameNubo> WindowOf(const ZorqCMainFrameMediator* mediator) {
  return mediator ? mediator->window() : std::shared_ptr<MainFrameNubo>();
}

}  // namespace

ZorqClientDuiwnd::Delegate::Delegate() = default;
ZorqClientDuiwnd::Delegate::Delegate(const Delegate&) = default;
ZorqClientDuiwnd::Delegate::~Delegate() = default;
ZorqClientDuiwnd::Delegate& ZorqClientDuiwnd::Delegate::operator=(const Delegate&) = default;

// The instance is unused here; the exported CreateBrowerDuiWnd has already handed it to
// EnsureUiInitialized.
std::shared_ptr<ZorqClientDuiwnd> ZorqClientDuiwnd::Create(HINSTANCE /*instance*/,
                                                           Delegate* delegate) {
  return std::make_shared<ZorqClientDuiwnd>(delegate);
}

ZorqClientDuiwnd::ZorqClientDuiwnd(Delegate* delegate) : delegate_(delegate), mediator_(nullptr) {
  // The mediator needs a window and the window needs the mediator's address, so the mediator
  // starts with none and receives it through set_window; the unique_ptr frees the mediator if
  // building the window throws.
  auto mediator = std::make_unique<ZorqCMainFrameMediator>(delegate, nullptr);
  // shared_ptr deletes the window itself when its control block cannot be had.
  mediator->set_window(std::shared_ptr<MainFrameNubo>(new MainFrameNubo(mediator.get())));
  // Ownership passes to the raw member only after construction has succeeded, and the destructor
  // deletes it.
  mediator_ = mediator.release();
}

ZorqClientDuiwnd::~ZorqClientDuiwnd() {
  // The native window is destroyed while the mediator still exists, so the window's closing
  // callbacks still have a mediator to reach the client through; only then is the mediator
  // deleted.
  if (const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_)) {
    // The client hears OnMainFrameFinalMessage before the object goes.
    if (window->GetHWND() && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
  }
  // Deleting the mediator drops its reference to the window, so the window object is freed here
  // unless another holder still has it.
  delete mediator_;
}

HWND ZorqClientDuiwnd::GetSafeHandle() {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  return window ? window->GetHWND() : nullptr;
}

// Returns null and creates nothing when there is no window object; otherwise the window is created
// with the fixed styles above and centred before its handle is returned.
HWND ZorqClientDuiwnd::CreateMainFrame(HWND parent, const wchar_t* title) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return nullptr;
  window->CreateDuiWindow(parent, title, kMainFrameStyle, kMainFrameExStyle);
  window->CenterWindow();
  return window->GetHWND();
}

// Returns -1 only when there is no window object; whether the window was actually shown is not
// reported.
int ZorqClientDuiwnd::ShowMainFrame(bool show, bool take_focus) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->ShowWindow(show, take_focus);
  return 0;
}

bool ZorqClientDuiwnd::RecalcMainFrame() {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return false;
  window->ResizeClient(-1, -1);
  return true;
}

bool ZorqClientDuiwnd::CreateBrowserTab(uint64_t page_id) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return false;
  window->CreateBrowserTab(page_id);
  return true;
}

bool ZorqClientDuiwnd::DestroyBrowserTab(uint64_t page_id) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return false;
  window->RemoveBrowserTab(page_id);
  return true;
}

// The page id is ignored: the URL goes to the window's single address bar whichever tab it belongs
// to, and SetNavigatorState and SetRefreshState below do the same.
int ZorqClientDuiwnd::SetUrlAddr(uint64_t /*page_id*/, const char* url) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->SetUrlAddr(url);
  return 0;
}

int ZorqClientDuiwnd::SetNavigatorState(uint64_t /*page_id*/, bool can_go_back,
                                        bool can_go_forward) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->SetNavigatorState(can_go_back, can_go_forward);
  return 0;
}

int ZorqClientDuiwnd::SetRefreshState(uint64_t /*page_id*/, bool enabled) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->SetRefreshState(enabled);
  return 0;
}

// Unlike the three setters above, this one and SetLoadError pass the page id on to the window.
int ZorqClientDuiwnd::SetLoading(uint64_t page_id, bool loading) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->SetLoading(page_id, loading);
  return 0;
}

int ZorqClientDuiwnd::SetLoadError(uint64_t page_id, bool error) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->SetLoadError(page_id, error);
  return 0;
}

int ZorqClientDuiwnd::SetUpdatePrompt(bool show) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->SetUpdatePrompt(show);
  return 0;
}

int ZorqClientDuiwnd::SetDemoRoomReset() {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->SetDemoRoomReset();
  return 0;
}

int ZorqClientDuiwnd::SetDigitPenMode(DigitPenMode mode) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->ChangeDigitPenMode(mode);
  return 0;
}

int ZorqClientDuiwnd::SetDigitPenConnStatus(bool connected) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->SetDigitPenConnStatus(connected);
  return 0;
}

// The error text is ignored; the window only resets its recording display.
int ZorqClientDuiwnd::ResetScrWithErr(const char* /*error_text*/) {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  if (!window) return -1;
  window->StopRecordingUi();
  return 0;
}

bool ZorqClientDuiwnd::IsAllowedOtherChildLayered() {
  const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_);
  return window && window->IsAllowedOtherChildLayered();
}

// From here down, methods return 0 even with no window object, and the language is changed only
// when a window object exists.
int ZorqClientDuiwnd::SetCurLang(uint32_t language_id) {
  if (WindowOf(mediator_)) SetUiLanguage(language_id);
  return 0;
}

int ZorqClientDuiwnd::SetTitle(uint64_t page_id, const char* title) {
  if (const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_))
    window->SetTabTitle(page_id, title);
  return 0;
}

// The byte count arrives in a pointer-typed parameter and is read as its numeric value, so a
// caller passing (void*)1024 means 1024 bytes of image data.
int ZorqClientDuiwnd::SetFavicon(uint64_t page_id, const void* image_data, void* byte_count) {
  if (const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_))
    window->SetTabFavicon(page_id, image_data, reinterpret_cast<size_t>(byte_count));
  return 0;
}

int ZorqClientDuiwnd::SetMediaAudioMute(MediaAudioDeviceUI device, bool mute) {
  if (const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_))
    window->SetMediaAudioMute(device, mute);
  return 0;
}

int ZorqClientDuiwnd::SetWebrtcStats(int latency_ms, double loss_rate) {
  if (const std::shared_ptr<MainFrameNubo> window = WindowOf(mediator_))
    window->SetWebrtcStats(latency_ms, loss_rate);
  return 0;
}

}  // namespace client_ui

// Runs the one-time framework start-up with the caller's instance before building the facade, so a
// client that calls Create directly skips that start-up.
extern "C" std::shared_ptr<client_ui::ZorqClientDuiwnd> CreateBrowerDuiWnd(
    HINSTANCE instance, client_ui::ZorqClientDuiwnd::Delegate* delegate) {
  client_ui::EnsureUiInitialized(instance);
  return client_ui::ZorqClientDuiwnd::Create(instance, delegate);
}
