#pragma once
// What the four small windows share: the three delegate slots every one of them raises,
// and a skinned window that asks its delegate before it closes and tells it when its
// handle goes.

#include <windows.h>

#include <UIlib.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace client_ui {

// A control of a skin and the string id of its text.
struct TextOfControl {
  const wchar_t* control;
  UINT id;
};

// The slots shared by every small window's delegate, in slot order.
class SmallFrameDelegate {
 public:
  virtual void OnWindowCreated(HWND window) = 0;
  virtual void OnWindowDestroyed() = 0;
  // true keeps the window open.
  virtual bool OnWindowClosing() = 0;

 protected:
  ~SmallFrameDelegate() = default;
};

// A skinned window from the "Skin" folder of the resource zip, created with the style
// every small window uses. `DelegateT` is the window's own delegate interface; the
// delegate pointer is the window's first own field.
template <typename DelegateT>
class SmallFrame : public DuiLib::WindowImplBase {
 public:
  // WS_VISIBLE | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, and WS_EX_ACCEPTFILES.
  static constexpr DWORD kStyle = 0x12CF0000;
  static constexpr DWORD kExStyle = 0x10;

  explicit SmallFrame(DelegateT* delegate) : delegate_(delegate) {}

  // A handle that a newer one superseded keeps only default handling: it goes with the
  // object, so no window of a gone facade stays on screen. The class check keeps a
  // handle value that the system reused for another window out of it.
  ~SmallFrame() override {
    for (const MadeHandle& made : handles_) {
      if (::IsWindow(made.handle) && ::GetClassLongPtrW(made.handle, GCW_ATOM) == made.class_atom)
        ::DestroyWindow(made.handle);
    }
  }

  DuiLib::CDuiString GetSkinFolder() override { return L"Skin"; }

  // A new handle for this window object; null when the skin cannot be built.
  HWND CreateHandle(HWND parent, const wchar_t* title) {
    handles_.erase(std::remove_if(handles_.begin(), handles_.end(),
                                  [](const MadeHandle& made) { return !::IsWindow(made.handle); }),
                   handles_.end());
    HWND window = CreateDuiWindow(parent, title, kStyle, kExStyle);
    if (window) handles_.push_back({window, ::GetClassLongPtrW(window, GCW_ATOM)});
    return window;
  }

  // The same, centred.
  HWND CreateCentered(HWND parent, const wchar_t* title) {
    HWND window = CreateHandle(parent, title);
    CenterWindow();
    return window;
  }

  LRESULT OnClose(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override {
    if (delegate_) {
      handled = delegate_->OnWindowClosing() ? TRUE : FALSE;
      // Kept open, or already destroyed by an owner that went during the call.
      if (handled || !HasLiveHandle()) {
        handled = TRUE;
        return 0;
      }
    }
    return WindowImplBase::OnClose(message, wparam, lparam, handled);
  }

  LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override {
    // The controls go with the handle; a later call must not reach them.
    ForgetControls();
    destroying_ = true;
    if (delegate_) delegate_->OnWindowDestroyed();
    return WindowImplBase::OnDestroy(message, wparam, lparam, handled);
  }

  // A handle that is neither gone nor on its way out.
  bool HasLiveHandle() const { return m_hWnd && !destroying_; }

  // Ends the window object for its owner, who goes away with the object's delegate.
  // An owner may go from inside a delegate call, while the object is still handling a
  // message of its own or its handle is still on its way out: the object then lives
  // until its handle is gone and no message of it is being handled.
  static void Release(std::shared_ptr<SmallFrame> window) {
    window->delegate_ = nullptr;
    if (window->message_depth_ > 0 || window->m_hWnd) {
      SmallFrame* handling = window.get();
      handling->self_ = std::move(window);
    }
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_NCCREATE) destroying_ = false;  // a new handle for this object
    ++message_depth_;
    const LRESULT result = WindowImplBase::HandleMessage(message, wparam, lparam);
    --message_depth_;
    // The framework clears the handle after WM_NCDESTROY and then calls OnFinalMessage.
    if (message_depth_ == 0 && self_ && !m_hWnd) ReleaseSelf();
    return result;
  }

  void OnFinalMessage(HWND window) override {
    WindowImplBase::OnFinalMessage(window);
    if (message_depth_ == 0 && self_ && !m_hWnd) ReleaseSelf();
  }

  // Drops the pointers to controls of the handle being destroyed.
  virtual void ForgetControls() {}

  // The control of that name when it is of the kind `type` ("Label", "Progress"...).
  template <typename ControlT>
  ControlT* FindAs(const wchar_t* name, const wchar_t* type) {
    DuiLib::CControlUI* control = m_pm.FindControl(name);
    return control ? static_cast<ControlT*>(control->GetInterface(type)) : nullptr;
  }

  // Sets the control's text to string `id` of the current language, when the skin has
  // the control.
  void SetUiText(const wchar_t* name, UINT id);
  template <size_t N>
  void SetUiTexts(const TextOfControl (&texts)[N]) {
    for (const TextOfControl& text : texts) SetUiText(text.control, text.id);
  }
  void SetVisible(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = m_pm.FindControl(name)) control->SetVisible(visible);
  }

  DelegateT* delegate_;

 private:
  // The last reference goes, and with it this object: nothing may touch it afterwards.
  void ReleaseSelf() { std::shared_ptr<SmallFrame> last = std::move(self_); }

  int message_depth_ = 0;  // messages of this window being handled, nested
  bool destroying_ = false;
  std::shared_ptr<SmallFrame> self_;  // held only while a release waits for a message
  struct MadeHandle {
    HWND handle;
    ULONG_PTR class_atom;
  };
  std::vector<MadeHandle> handles_;  // the handles made for this object that may live
};

// Loads the text of `id` and gives it to the control, when there is one.
void SetControlText(DuiLib::CControlUI* control, UINT id);

template <typename DelegateT>
void SmallFrame<DelegateT>::SetUiText(const wchar_t* name, UINT id) {
  SetControlText(m_pm.FindControl(name), id);
}

}  // namespace client_ui
