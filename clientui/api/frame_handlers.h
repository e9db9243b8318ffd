#pragma once
// The handlers between each small window and the client: a handler is the window's
// delegate, owns the window object, and forwards every slot to the same slot of the
// client's delegate. Without a client delegate it answers the defaults: nothing, and
// false.

#include <memory>

#include "windows/flash_update_frame.h"
#include "windows/message_box_frame.h"
#include "windows/protect_eye_frame.h"
#include "windows/update_frame.h"
#include "wintrel/wintrel.h"

namespace client_ui {

// The three slots every kind shares. `Base` is the window's delegate interface.
template <typename Base, typename WindowT, typename Client>
class FrameHandler : public Base {
 public:
  using Window = WindowT;
  using ClientDelegate = Client;

  explicit FrameHandler(Client* client) : client_(client) {}
  FrameHandler(const FrameHandler&) = delete;
  FrameHandler& operator=(const FrameHandler&) = delete;
  virtual ~FrameHandler() = default;

  void OnWindowCreated(HWND window) override {
    if (client_) client_->OnWindowCreated(window);
  }
  void OnWindowDestroyed() override {
    if (client_) client_->OnWindowDestroyed();
  }
  bool OnWindowClosing() override { return client_ ? client_->OnWindowClosing() : false; }

 protected:
  Client* const client_;

 public:
  std::shared_ptr<Window> window;
};

using MessageBoxFrameHandler =
    FrameHandler<MessageBoxFrame::Delegate, MessageBoxFrame, ZorqMsgBoxDuiwnd::Delegate>;

using UpdateFrameHandler =
    FrameHandler<UpdateFrameNubo::Delegate, UpdateFrameNubo, ZorqUpdateDuiwnd::Delegate>;

class ProtectEyeFrameHandler
    : public FrameHandler<ProtectEyeFrame_Nubo::Delegate, ProtectEyeFrame_Nubo,
                          ZorqProtectEyeDuiwnd::Delegate> {
 public:
  using FrameHandler::FrameHandler;

  bool SetProtectEye(bool enable) override {
    return client_ ? client_->SetProtectEye(enable) : false;
  }
  bool IsProtectEyeOn() override { return client_ ? client_->IsProtectEyeOn() : false; }
};

class FlashUpdateFrameHandler
    : public FrameHandler<FlashUpdateFrame_Nubo::Delegate, FlashUpdateFrame_Nubo,
                          ZorqFlashUpdateDuiwnd::Delegate> {
 public:
  using FrameHandler::FrameHandler;

  void OnGotoFlash() override {
    if (client_) client_->OnGotoFlash();
  }
  void OnFlashRefresh() override {
    if (client_) client_->OnFlashRefresh();
  }
  void OnFlashRetry() override {
    if (client_) client_->OnFlashRetry();
  }
};

}  // namespace client_ui
