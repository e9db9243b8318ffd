// The digital-pen indicator: connection state, the mode button and its status popup.
#include "mainframe/main_frame.h"

namespace client_ui {
namespace {

// Width of the status popup, used only to centre it under the pen button.
constexpr int kPenTipsWidth = 103;
// The popup's fixed texts, the same in every UI language.
constexpr wchar_t kPenConnectedText[] = L"电子笔已连接";
constexpr wchar_t kPenDisconnectedText[] = L"电子笔已断开";

}  // namespace

// Both mode buttons are hidden first, so exactly one is shown afterwards. The client hears of the
// new mode last.
void MainFrameNubo::ChangeDigitPenMode(DigitPenMode mode) {
  ShowControl(L"ui_btn_digital_pen_mouse_mode", false);
  ShowControl(L"ui_btn_digital_pen_hand_mode", false);
  // The button shown is the one that switches to the other mode.
  ShowControl(mode == kDigitPenModeMouse ? L"ui_btn_digital_pen_hand_mode"
                                         : L"ui_btn_digital_pen_mouse_mode",
              true);
  if (delegate_) delegate_->OnDigitPenModeChanged(mode);
}

// Every call also opens the status popup under the pen button.
void MainFrameNubo::SetDigitPenConnStatus(bool connected) {
  ShowControl(L"ui_elem_digit_pen_status", connected);
  ShowControl(L"ui_btn_digital_pen_connected", connected);
  ShowControl(L"ui_btn_digital_pen_disconnected", !connected);
  ShowPenStatusTips(connected);
}

void MainFrameNubo::ShowPenStatusTips(bool connected) {
  DuiLib::CButtonUI* on = FindAs<DuiLib::CButtonUI>(L"ui_btn_digital_pen_connected", L"Button");
  DuiLib::CButtonUI* off = FindAs<DuiLib::CButtonUI>(L"ui_btn_digital_pen_disconnected", L"Button");
  if (!on || !off) return;
  RECT anchor = on->GetPos();
  // Falls back to the disconnected button's area when the connected one has none. With neither
  // area, no popup opens.
  if (::IsRectEmpty(&anchor)) anchor = off->GetPos();
  if (::IsRectEmpty(&anchor)) return;
  // Centres the popup 3 px below the button: left 500 and right 532 give x = 500 + (32 - 103) / 2
  // = 465.
  POINT point{anchor.left + (anchor.right - anchor.left - kPenTipsWidth) / 2, anchor.bottom + 3};
  ::ClientToScreen(m_hWnd, &point);
  DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::CreateMenu(
      nullptr, L"menu_arrow_top_tips.xml", point, &m_pm, &menu_check_map_,
      DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top);
  if (!menu || !menu->GetMenuUI()) return;
  if (DuiLib::CControlUI* tips = menu->GetMenuManager()->FindControl(L"ui_btn_status_tips"))
    tips->SetText(connected ? kPenConnectedText : kPenDisconnectedText);
  menu->ResizeMenu();
}

}  // namespace client_ui
