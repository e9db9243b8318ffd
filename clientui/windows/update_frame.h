#pragma once
// The update progress window: a progress bar and a waiting text.

#include "windows/small_frame.h"

namespace client_ui {

class UpdateFrameNubo : public SmallFrame<SmallFrameDelegate> {
 public:
  using Delegate = SmallFrameDelegate;

  explicit UpdateFrameNubo(Delegate* delegate) : SmallFrame(delegate) {}

  LPCTSTR GetWindowClassName() const override { return L"UpdateFrameNubo"; }
  DuiLib::CDuiString GetSkinFile() override { return L"update_nubo.xml"; }

  void InitWindow() override;
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

  // The value goes to the bar unchanged (the bar keeps it within its range), when the
  // window has a bar.
  void SetProgress(int progress);

 protected:
  void ForgetControls() override { progress_ = nullptr; }

 private:
  DuiLib::CProgressUI* progress_ = nullptr;
};

}  // namespace client_ui
