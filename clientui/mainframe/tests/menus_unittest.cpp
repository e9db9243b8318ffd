// The settings menu and the pen status popup: real popup windows, real clicks in them.
#include "main_frame_fixture.h"
#include "testutil/test_files.h"

namespace mainframe_test {
namespace {

// Every brand item of the settings menu; each opening must check exactly one of them.
constexpr const wchar_t* kBrandItems[] = {L"menu_item_pellan", L"menu_item_quillora_zhcn",
                                          L"menu_item_quillora_zhtw", L"menu_item_dorvik"};

// Drives the settings menu of the opened main frame through real clicks; each helper works on the
// menu window that OpenMenus finds.
class MenusTest : public MainFrameTest {
 protected:
  // Opens the settings menu with a click and returns its window.
  HWND OpenSettings() {
    Click(L"ui_btn_settings");
    const std::vector<HWND> menus = OpenMenus();
    // Null unless exactly one menu window is open, so a menu left over from an earlier case fails
    // the caller's assertion.
    return menus.size() == 1 ? menus.front() : nullptr;
  }
  // Looks the item up in the menu's own paint manager, not the main window's; null if the name is
  // absent or the control is not a menu element.
  DuiLib::CMenuElementUI* Item(HWND menu, const wchar_t* name) {
    DuiLib::CControlUI* control = MenuManager(menu)->FindControl(name);
    return control ? static_cast<DuiLib::CMenuElementUI*>(control->GetInterface(L"MenuElement"))
                   : nullptr;
  }
  // Clicks an item and waits for the menu to close itself, then drains the messages its handler
  // posted, so the client's calls are all recorded before the caller checks them.
  void Choose(HWND menu, const wchar_t* name) {
    ClickIn(menu, Item(menu, name));
    ASSERT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(menu); }));
    duilib_test::PumpPending();
  }
};

TEST_F(MenusTest, ChecksTheClientsBrandUnderTheButton) {
  Open();
  struct Case {
    int brand;
    const wchar_t* checked;
  };
  // Brands 3 to 6 each check their own item; 0, 2 and 7 match none of them and fall back to the
  // first item.
  const Case cases[] = {{3, L"menu_item_pellan"},        {4, L"menu_item_quillora_zhcn"},
                        {5, L"menu_item_quillora_zhtw"}, {6, L"menu_item_dorvik"},
                        {0, L"menu_item_pellan"},        {2, L"menu_item_pellan"},
                        {7, L"menu_item_pellan"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brand);
    client_.brand = c.brand;
    const HWND menu = OpenSettings();
    ASSERT_TRUE(menu);
    for (const wchar_t* item : kBrandItems)
      EXPECT_EQ(item == c.checked, Item(menu, item)->GetChecked());
    // Centred under the button, 20 pixels below it.
    RECT placed;
    ::GetWindowRect(menu, &placed);
    const RECT button = Control(L"ui_btn_settings")->GetPos();
    // Assumes a 180-pixel-wide menu: a button from x=100 to x=140 gives 100 + (40 - 180) / 2 = 30
    // in client coordinates, which are then turned into screen ones.
    POINT expected{button.left + (button.right - button.left - 180) / 2, button.bottom + 20};
    ::ClientToScreen(hwnd(), &expected);
    EXPECT_EQ(expected.x, placed.left);
    EXPECT_EQ(expected.y, placed.top);
    // Closes the menu and waits until its window is gone, so the next case's OpenSettings sees a
    // single menu.
    DuiLib::CMenuWnd::DestroyMenu();
    ASSERT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(menu); }));
  }
}

TEST_F(MenusTest, ItemClicksReportTheSelectedPage) {
  Open();
  struct Case {
    const wchar_t* item;
    std::string expected;
  };
  // Before any tab exists the page reported is 18446744073709551615, the largest 64-bit unsigned
  // value. After the first case tabs 11 and 12 are added, and 12, added last and so selected, is
  // the page the other cases report.
  const Case cases[] = {
      {L"menu_item_quillora_zhcn", "OnBrandSwitch 18446744073709551615 4"},  // no page yet
      {L"menu_item_quillora_zhtw", "OnBrandSwitch 12 5"},
      {L"menu_item_pellan", "OnBrandSwitch 12 3"},
      {L"menu_item_dorvik", "OnBrandSwitch 12 6"},
      {L"menu_item_test_room", "OnEnterTestRoom 12"},
      {L"menu_item_protect_eye", "OnProtectEyeMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const HWND menu = OpenSettings();
    ASSERT_TRUE(menu);
    // Cleared after opening, so only the chosen item's call is compared.
    client_.calls.clear();
    Choose(menu, c.item);
    EXPECT_EQ(std::vector<std::string>{c.expected}, client_.calls);
    // Adds tabs only once, after the first case.
    if (TabIds().empty()) AddTabs({11, 12});
  }
  // Choosing the test room item leaves the enter button shown and the quit button hidden.
  EXPECT_TRUE(Shown(L"ui_btn_enter_testroom"));
  EXPECT_FALSE(Shown(L"ui_btn_quit_testroom"));
  // The marks are the client's: a click does not move them.
  client_.brand = 5;
  const HWND menu = OpenSettings();
  EXPECT_TRUE(Item(menu, L"menu_item_quillora_zhtw")->GetChecked());
  EXPECT_FALSE(Item(menu, L"menu_item_dorvik")->GetChecked());
}

TEST_F(MenusTest, TestRoomIndicatorsReset) {
  Open();
  Control(L"ui_btn_enter_testroom")->SetVisible(false);
  Control(L"ui_btn_quit_testroom")->SetVisible(true);
  // A reset returns 0 and puts the enter button back in place of the quit button.
  EXPECT_EQ(0, facade_->SetDemoRoomReset());
  EXPECT_TRUE(Shown(L"ui_btn_enter_testroom"));
  EXPECT_FALSE(Shown(L"ui_btn_quit_testroom"));
}

// Builds a main frame with no client object, so the menu's check marks must come from the frame's
// default brand.
TEST(MenusWithoutClientTest, TheDefaultBrandChecksPellan) {
  // Loads the skin resources from the packres archive beside the program before any window is
  // created.
  DuiLib::CPaintManagerUI::SetResourceZip((testutil::ProgramFolder() + L"packres").c_str(), false,
                                          L"Qm7Harbor!Tessel_line2049");
  std::shared_ptr<ZorqClientDuiwnd> facade =
      CreateBrowerDuiWnd(::GetModuleHandleW(nullptr), nullptr);
  const HWND window = facade->CreateMainFrame(nullptr, L"no client");
  ASSERT_TRUE(window);
  // The frame object is read back from the window's user data, where the DuiLib window keeps its
  // own pointer.
  auto* frame = dynamic_cast<MainFrameNubo*>(
      reinterpret_cast<DuiLib::CWindowWnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
  ::UpdateWindow(window);
  duilib_test::PumpPending();
  frame->ShowSettingsMenu();
  DuiLib::CMenuWnd* menu = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND w, LPARAM found) -> BOOL {
        wchar_t name[64] = L"";
        ::GetClassNameW(w, name, 64);
        // Skips every window whose class is not the menu class; the first match is stored, and
        // returning FALSE ends the enumeration.
        if (wcscmp(name, L"DuiLibMenuWnd") != 0) return TRUE;
        *reinterpret_cast<DuiLib::CMenuWnd**>(found) = dynamic_cast<DuiLib::CMenuWnd*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(::GetWindowLongPtrW(w, GWLP_USERDATA)));
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&menu));
  ASSERT_TRUE(menu);
  auto* pellan = static_cast<DuiLib::CMenuElementUI*>(
      menu->GetMenuManager()->FindControl(L"menu_item_pellan")->GetInterface(L"MenuElement"));
  EXPECT_TRUE(pellan->GetChecked());
  DuiLib::CMenuWnd::DestroyMenu();
  duilib_test::PumpPending();
}

TEST_F(MenusTest, PenStatusShowsItsPopupWithTheFixedTexts) {
  Open();
  // Neither status button has been laid out yet: nowhere to point the popup.
  EXPECT_EQ(0, facade_->SetDigitPenConnStatus(true));
  EXPECT_TRUE(OpenMenus().empty());
  // Lays out the window so the status buttons get positions and later status changes can place the
  // popup.
  Settle();
  struct Case {
    bool connected;
    const wchar_t* text;
  };
  // Connected shows the status element and the connected button; disconnected shows only the
  // disconnected button; each change opens the popup with its fixed text.
  for (const Case& c : {Case{true, L"电子笔已连接"}, Case{false, L"电子笔已断开"}}) {
    EXPECT_EQ(0, facade_->SetDigitPenConnStatus(c.connected));
    EXPECT_EQ(c.connected, Shown(L"ui_elem_digit_pen_status"));
    EXPECT_EQ(c.connected, Shown(L"ui_btn_digital_pen_connected"));
    EXPECT_EQ(!c.connected, Shown(L"ui_btn_digital_pen_disconnected"));
    const std::vector<HWND> menus = OpenMenus();
    ASSERT_EQ(1u, menus.size());
    EXPECT_STREQ(c.text,
                 MenuManager(menus[0])->FindControl(L"ui_btn_status_tips")->GetText().GetData());
    DuiLib::CMenuWnd::DestroyMenu();
    // Waits until the popup is gone, so the next status change opens a fresh single one.
    ASSERT_TRUE(testutil::PumpUntil([&] { return OpenMenus().empty(); }));
    Settle();
  }
  // The status button itself opens the popup again.
  Click(L"ui_btn_digital_pen_disconnected");
  const std::vector<HWND> menus = OpenMenus();
  ASSERT_EQ(1u, menus.size());
  EXPECT_STREQ(L"电子笔已断开",
               MenuManager(menus[0])->FindControl(L"ui_btn_status_tips")->GetText().GetData());
}

}  // namespace
}  // namespace mainframe_test

namespace mainframe_test {
namespace {

TEST_F(MenusTest, ASettingsButtonTooCloseToTheLeftEdgeOpensNoMenu) {
  Open();
  DuiLib::CControlUI* button = Control(L"ui_btn_settings");
  // The menu would start at the centre less 90: at or left of the client edge.
  for (const RECT& place : {RECT{0, 4, 100, 36}, RECT{0, 4, 180, 36}}) {
    // The button {0,4,100,36} centres at 50, and 50 - 90 = -40; {0,4,180,36} gives exactly 0.
    // Neither opens a menu.
    button->SetPos(place, false);
    frame()->ShowSettingsMenu();
    EXPECT_TRUE(OpenMenus().empty());
  }
  // Centre 92 gives 92 - 90 = 2, just inside the client edge, so the menu opens.
  button->SetPos(RECT{0, 4, 184, 36}, false);
  frame()->ShowSettingsMenu();
  EXPECT_EQ(1u, OpenMenus().size());
}

}  // namespace
}  // namespace mainframe_test
