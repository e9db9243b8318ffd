// ZorqMsgBoxDuiwnd: the client's side of the message box.

#include "api/frame_handlers.h"
#include "api/frame_registry.h"
#include "api/language.h"
#include "api/startup.h"

namespace client_ui {
namespace {

using Registry = FrameRegistry<MessageBoxFrameHandler>;

constexpr int kNoWindow = -1;
constexpr UINT kNoticeTextId = 135;
constexpr int kCaptionChars = 100;
constexpr int kTextChars = 512;
constexpr uint32_t kOneButtonBox = 1;
constexpr uint32_t kPlainBox = 0;

}  // namespace

std::shared_ptr<ZorqMsgBoxDuiwnd> ZorqMsgBoxDuiwnd::Create(HINSTANCE /*instance*/,
                                                           Delegate* delegate) {
  return std::make_shared<ZorqMsgBoxDuiwnd>(delegate);
}

ZorqMsgBoxDuiwnd::ZorqMsgBoxDuiwnd(Delegate* delegate) : delegate_(delegate), key_() {
  // Registration pairs the key with the delegate, Find and Unregister later look the frame up by
  // that key, and the destructor unregisters it.
  Registry::Register(&key_, delegate_);
}

ZorqMsgBoxDuiwnd::~ZorqMsgBoxDuiwnd() {
  Registry::Unregister(key_);
}

// Each call creates the window handle, fills in the caption, text and box type, centres the
// window, and then blocks in the modal loop and returns its result; -1 means no frame is
// registered.
int ZorqMsgBoxDuiwnd::ShowModal(HWND parent, const wchar_t* caption, const wchar_t* text,
                                uint32_t box_type) {
  MessageBoxFrame* frame = Registry::Find(key_);
  if (!frame) return kNoWindow;
  frame->CreateHandle(parent, caption);
  frame->SetContent(caption, text, box_type);
  frame->CenterWindow();
  return static_cast<int>(frame->ShowModal());
}

// Only the notice preset has a text (id 135) and a one-button box; every other preset asks for id
// 0 and uses the plain box type. The text is cut to 511 characters plus its terminator.
int ZorqMsgBoxDuiwnd::Show(HWND parent, _emMessageBoxSpec preset) {
  if (!Registry::Find(key_)) return kNoWindow;
  wchar_t caption[kCaptionChars] = L"Lumeno";
  wchar_t text[kTextChars] = {};
  // Without a language DLL the text is looked up in the client's own program.
  const bool notice = preset == kMessageBoxSpecNotice;
  ::LoadStringW(LanguageModule(), notice ? kNoticeTextId : 0, text, kTextChars);
  return ShowModal(parent, caption, text, notice ? kOneButtonBox : kPlainBox);
}

}  // namespace client_ui

std::shared_ptr<client_ui::ZorqMsgBoxDuiwnd> CreateMsgBoxDuiWnd(
    HINSTANCE instance, client_ui::ZorqMsgBoxDuiwnd::Delegate* delegate) {
  client_ui::EnsureUiInitialized(instance);
  return client_ui::ZorqMsgBoxDuiwnd::Create(instance, delegate);
}
