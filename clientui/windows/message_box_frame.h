#pragma once
// The skinned message box: a caption, a text and a yes and a no button. The yes button
// closes the box with 1, the no button with 2.

#include <stdint.h>

#include "windows/small_frame.h"

namespace client_ui {

class MessageBoxFrame : public SmallFrame<SmallFrameDelegate> {
 public:
  using Delegate = SmallFrameDelegate;

  static constexpr UINT kYes = 1;
  static constexpr UINT kNo = 2;

  explicit MessageBoxFrame(Delegate* delegate) : SmallFrame(delegate) {}

  LPCTSTR GetWindowClassName() const override { return L"MessageBoxFrame"; }
  DuiLib::CDuiString GetSkinFile() override { return L"message_box.xml"; }

  void InitWindow() override;
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;

  // Fills the box of the current handle: null texts show as empty; the no button shows
  // only for box type 2.
  void SetContent(const wchar_t* caption, const wchar_t* text, uint32_t box_type);

 protected:
  void ForgetControls() override;

 private:
  DuiLib::CLabelUI* caption_ = nullptr;
  DuiLib::CTextUI* content_ = nullptr;
  DuiLib::CButtonUI* yes_ = nullptr;
  DuiLib::CButtonUI* no_ = nullptr;
};

}  // namespace client_ui
