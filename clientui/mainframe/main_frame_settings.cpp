// The update prompt, the settings menu (course type, test room, eye protection) and the
// test-room indicators.
#include "api/language.h"
#include "mainframe/main_frame.h"

namespace client_ui {
namespace {

// Width used to centre the settings menu under its button.
constexpr int kSettingsMenuWidth = 180;

// A brand entry: the menu element's name, the brand number exchanged with the client, and the
// string id of the element's text.
struct BrandItem {
  const wchar_t* name;
  int brand;
  UINT text_id;
};

constexpr BrandItem kBrandItems[] = {
    {L"menu_item_quillora_zhcn", 4, 139},
    {L"menu_item_quillora_zhtw", 5, 140},
    {L"menu_item_pellan", 3, 141},
    {L"menu_item_dorvik", 6, 142},
};

}  // namespace

void MainFrameNubo::SetUpdatePrompt(bool show) {
  ShowControl(L"force_update", show);
}

void MainFrameNubo::ShowSettingsMenu() {
  DuiLib::CButtonUI* button = FindAs<DuiLib::CButtonUI>(L"ui_btn_settings", L"Button");
  if (!button) return;
  const RECT& pos = button->GetPos();
  POINT point{pos.left + (pos.right - pos.left - kSettingsMenuWidth) / 2, pos.bottom + 20};
  // The menu sits centred 20 px below the button. If its left edge would fall at or left of the
  // window's edge, no menu opens at all.
  if (point.x <= 0) return;
  ::ClientToScreen(m_hWnd, &point);
  ::SetActiveWindow(m_hWnd);
  DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::CreateMenu(
      nullptr, L"menu_settings_nubo.xml", point, &m_pm, &menu_check_map_,
      DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top);
  if (!menu || !menu->GetMenuUI()) return;
  DuiLib::CPaintManagerUI* menu_pm = menu->GetMenuManager();
  const auto item = [menu_pm](const wchar_t* name) -> DuiLib::CMenuElementUI* {
    DuiLib::CControlUI* control = menu_pm->FindControl(name);
    return control ? static_cast<DuiLib::CMenuElementUI*>(control->GetInterface(L"MenuElement"))
                   : nullptr;
  };
  for (const BrandItem& brand : kBrandItems) {
    if (!item(brand.name)) return;  // a foreign menu skin keeps its own texts and marks
  }
  wchar_t text[kUiStringChars];
  const auto localize = [&](const wchar_t* name, UINT id) {
    if (DuiLib::CMenuElementUI* element = item(name)) {
      LoadUiString(id, text);
      element->SetText(text);
    }
  };
  localize(L"menu_item_switch", 143);
  for (const BrandItem& brand : kBrandItems) localize(brand.name, brand.text_id);
  localize(L"menu_item_protect_eye", 144);

  // All brand marks are cleared, then exactly one is set. It is the client's brand, or the pellan
  // entry when there is no client or no entry matches.
  for (const BrandItem& brand : kBrandItems) item(brand.name)->SetChecked(false);
  const int current = delegate_ ? delegate_->GetCurrentBrand() : 3;
  const wchar_t* checked = L"menu_item_pellan";
  for (const BrandItem& brand : kBrandItems) {
    if (brand.brand == current) checked = brand.name;
  }
  item(checked)->SetChecked(true);
  menu->ResizeMenu();
}

// A brand item asks the client to switch the current page's brand. The test-room item tells the
// client and resets the indicators. Other names are ignored.
void MainFrameNubo::OnMenuCommand(const wchar_t* item_name) {
  const DuiLib::CDuiString name = item_name;
  for (const BrandItem& brand : kBrandItems) {
    if (name == brand.name) {
      if (delegate_) delegate_->OnBrandSwitch(CurrentBrowserId(), brand.brand);
      return;
    }
  }
  if (name == L"menu_item_test_room") {
    if (delegate_) delegate_->OnEnterTestRoom(CurrentBrowserId());
    SetDemoRoomReset();
  } else if (name == L"menu_item_protect_eye") {
    if (delegate_) delegate_->OnProtectEyeMenu();
  }
}

// Shows the enter button and hides the quit button.
void MainFrameNubo::SetDemoRoomReset() {
  ShowControl(L"ui_btn_enter_testroom", true);
  ShowControl(L"ui_btn_quit_testroom", false);
}

}  // namespace client_ui
