#pragma once
// The Flash-update window: one of three panels (in progress, succeeded, failed), a bar
// with its percentage, and buttons whose meaning is the client's.

#include "windows/small_frame.h"

namespace client_ui {

class FlashUpdateFrameDelegate : public SmallFrameDelegate {
 public:
  virtual void OnGotoFlash() = 0;
  virtual void OnFlashRefresh() = 0;
  virtual void OnFlashRetry() = 0;

 protected:
  ~FlashUpdateFrameDelegate() = default;
};

class FlashUpdateFrame_Nubo : public SmallFrame<FlashUpdateFrameDelegate> {
 public:
  using Delegate = FlashUpdateFrameDelegate;

  enum State : int {
    kInProgress = 0,
    kSucceeded = 1,
    kFailed = 2,
  };

  explicit FlashUpdateFrame_Nubo(Delegate* delegate) : SmallFrame(delegate) {}

  LPCTSTR GetWindowClassName() const override { return L"FlashUpdateFrame_Nubo"; }
  DuiLib::CDuiString GetSkinFile() override { return L"flash_update_nubo.xml"; }

  void InitWindow() override;
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;

  // A failure shows the failure panel; otherwise 100 or more is success and anything
  // less is progress. The bar shows the percentage clamped to 0..100.
  void SetUpdateProgress(int percent, bool failed);

 protected:
  void ForgetControls() override { progress_ = nullptr; }

 private:
  void ChangeState(int state);
  void ShowProgressValue(int percent);
  void LoadTexts();

  int state_ = kInProgress;
  DuiLib::CProgressUI* progress_ = nullptr;
};

}  // namespace client_ui
