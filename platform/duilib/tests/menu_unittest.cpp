/*
 * Drives popup menus built by CMenuWnd::CreateMenu over a shown TestWindow owner. The tests post
 * mouse and key messages to the menu window and pump until it is gone. They then check what the
 * owner recorded (its menu commands, notifications and clicks) and what the shared check map
 * holds. The fixture clears the owner's start-up notifications and on tear-down closes any menu a
 * test left open, so each test begins with no menu and with empty records.
 */
#include <gtest/gtest.h>

#include <functional>

#include "test_support.h"
#include "testutil/test_process.h"

namespace duilib_test {
namespace {

using DuiLib::CMenuElementUI;
using DuiLib::CMenuWnd;

class MenuTest : public ::testing::Test {
 protected:
  // Pumping first lets the owner's creation messages run, so the notifications cleared next are
  // those of start-up, and the counts in a test come from the menu.
  void SetUp() override {
    ASSERT_TRUE(owner_.CreateShown());
    PumpPending();
    owner_.notifications.clear();
  }
  // Closes any menu a test left open and lets its destruction run while owner_ still exists, since
  // fixture members are destroyed after TearDown.
  void TearDown() override {
    CMenuWnd::DestroyMenu();
    PumpPending();
  }

  // Opens a menu with its top-left corner at a screen point of the owner.
  CMenuWnd* Open(const wchar_t* xml, POINT at = POINT{40, 40},
                 DWORD alignment = DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top) {
    // Commands arrive at owner_ as WM_MENUCLICK, and checks_ keeps check state outside the menu,
    // so it outlives each menu window.
    return CMenuWnd::CreateMenu(nullptr, xml, at, &owner_.pm(), &checks_, alignment);
  }
  static CMenuElementUI* Item(CMenuWnd* menu, const wchar_t* name) {
    DuiLib::CControlUI* control = menu->GetMenuManager()->FindControl(name);
    // Null when no control has the name or when it is not a menu element.
    return control ? static_cast<CMenuElementUI*>(control->GetInterface(L"MenuElement")) : nullptr;
  }
  static POINT CenterIn(CMenuWnd* menu, const wchar_t* name) {
    ::UpdateWindow(menu->GetHWND());  // lays the menu out
    // Positions are valid only after the menu is laid out; the centre is in the menu's client
    // coordinates, which ClickAt posts unchanged.
    return CenterOf(menu->GetMenuManager()->FindControl(name)->GetPos());
  }

  TestWindow owner_{L"controls.xml"};
  DuiLib::CStdStringPtrMap checks_{83};
};

TEST_F(MenuTest, AnItemClickPostsItsNameToTheOwnerAndClosesTheMenu) {
  CMenuWnd* menu = Open(L"menu.xml");
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->GetMenuUI());
  const HWND menu_hwnd = menu->GetHWND();
  EXPECT_TRUE(::IsWindowVisible(menu_hwnd));

  ClickAt(menu_hwnd, CenterIn(menu, L"item_b"));
  // ClickAt dispatches only what was already queued; the command and the menu's closing can come
  // later, so the test waits for both.
  ASSERT_TRUE(PumpUntil([&] { return !owner_.menu_commands.empty() && !::IsWindow(menu_hwnd); }));
  EXPECT_EQ(std::vector<std::wstring>{L"item_b"}, owner_.menu_commands);
  // The item's click reaches the owner only as a menu command, not as a click notification.
  EXPECT_EQ(0, owner_.CountNotifications(DUI_MSGTYPE_CLICK));
}

TEST_F(MenuTest, TheCheckMapMarksItemsAcrossOpenings) {
  CMenuWnd* menu = Open(L"menu.xml");
  ASSERT_TRUE(menu);
  Item(menu, L"item_a")->SetChecked(true);
  Item(menu, L"item_c")->SetChecked(true);
  // Unchecking removes the name from the map rather than storing false, so Find fails for item_c
  // just as for item_b, which was never touched.
  Item(menu, L"item_c")->SetChecked(false);
  EXPECT_TRUE(checks_.Find(L"item_a"));
  EXPECT_FALSE(checks_.Find(L"item_b"));
  EXPECT_FALSE(checks_.Find(L"item_c"));

  const HWND first = menu->GetHWND();
  CMenuWnd::DestroyMenu();
  // Waiting until the first window is gone means the second menu is built afresh and can learn
  // item_a's mark only from checks_.
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(first); }));

  menu = Open(L"menu.xml");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(Item(menu, L"item_a")->GetChecked());
  EXPECT_FALSE(Item(menu, L"item_b")->GetChecked());
  EXPECT_FALSE(Item(menu, L"item_c")->GetChecked());
}

TEST_F(MenuTest, SizesToItsContentAndAlignsToThePoint) {
  struct Case {
    DWORD alignment;
    POINT at;
    RECT expected;  // 160 wide (fixed); items 28 + 28 + 30 plus the 2+2 inset high
  };
  // Worked cases: the menu is 160 wide and 28 + 28 + 30 + 4 = 90 high. Left|Top puts the top-left
  // at the point, and Right|Bottom puts the bottom-right there (300 - 160 = 140, 200 - 90 = 110).
  // Right|Top puts the top-right there.
  const Case cases[] = {
      {DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top, {300, 200}, {300, 200, 460, 290}},
      {DuiLib::eMenuAlignment_Right | DuiLib::eMenuAlignment_Bottom,
       {300, 200},
       {140, 110, 300, 200}},
      {DuiLib::eMenuAlignment_Right | DuiLib::eMenuAlignment_Top, {300, 200}, {140, 200, 300, 290}},
  };
  for (const Case& c : cases) {
    CMenuWnd* menu = Open(L"menu.xml", c.at, c.alignment);
    ASSERT_TRUE(menu);
    menu->ResizeMenu();
    RECT rc;
    ::GetWindowRect(menu->GetHWND(), &rc);
    EXPECT_EQ(c.expected.left, rc.left) << c.alignment;
    EXPECT_EQ(c.expected.top, rc.top) << c.alignment;
    EXPECT_EQ(c.expected.right, rc.right) << c.alignment;
    EXPECT_EQ(c.expected.bottom, rc.bottom) << c.alignment;
    const HWND hwnd = menu->GetHWND();
    CMenuWnd::DestroyMenu();
    // Each case's menu must be gone before the next opens, so the rectangle read is that of the
    // menu just created.
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
  }
}

TEST_F(MenuTest, ValueChangesAndClicksInsideReachTheOwner) {
  CMenuWnd* menu = Open(L"menu_popup.xml");
  ASSERT_TRUE(menu);
  const HWND menu_hwnd = menu->GetHWND();
  ::UpdateWindow(menu_hwnd);
  DuiLib::CControlUI* slider = menu->GetMenuManager()->FindControl(L"vol_slider");
  ASSERT_TRUE(slider);
  const RECT rc = slider->GetPos();
  // Taken at the middle height of the slider, 4 pixels in from its left end; the press and release
  // are posted without a move first.
  const int y = (rc.top + rc.bottom) / 2;
  ::PostMessageW(menu_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 4, y));
  ::PostMessageW(menu_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 4, y));
  PumpPending();
  EXPECT_EQ(1, owner_.CountNotifications(DUI_MSGTYPE_VALUECHANGED, L"vol_slider"));
  EXPECT_TRUE(::IsWindow(menu_hwnd));  // a value change keeps the popup open

  ClickAt(menu_hwnd, CenterIn(menu, L"popup_ok"));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(menu_hwnd); }));
  // A button inside the popup notifies the owner as an ordinary click, which OnClick also records,
  // and no menu command is posted for it.
  EXPECT_EQ(1, owner_.CountNotifications(DUI_MSGTYPE_CLICK, L"popup_ok"));
  EXPECT_EQ(std::vector<std::wstring>{L"popup_ok"}, owner_.clicks);
  EXPECT_TRUE(owner_.menu_commands.empty());
}

// An owner that keeps its last popup, as a volume button does, and closes it with
// WM_KILLFOCUS before it opens the next: the kept handle finds the menu only while it
// is open, however it closed.
TEST_F(MenuTest, AKeptMenuIsFoundOnlyWhileItIsOpen) {
  // A label for failure messages and one way of closing the menu given its handle.
  struct Closing {
    const char* how;
    std::function<void(HWND)> close;
  };
  const Closing closings[] = {
      {"item click",
       [&](HWND hwnd) { ClickAt(hwnd, CenterIn(CMenuWnd::FromWindow(hwnd), L"item_a")); }},
      {"escape", [](HWND hwnd) { ::PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"kill focus", [](HWND hwnd) { CMenuWnd::FromWindow(hwnd)->SendMessage(WM_KILLFOCUS); }},
      {"destroy menu", [](HWND) { CMenuWnd::DestroyMenu(); }},
  };
  for (const Closing& closing : closings) {
    CMenuWnd* kept = Open(L"menu.xml");
    ASSERT_TRUE(kept) << closing.how;
    const HWND hwnd = kept->GetHWND();
    EXPECT_EQ(kept, CMenuWnd::FromWindow(hwnd)) << closing.how;
    EXPECT_TRUE(CMenuWnd::IsOpen(kept)) << closing.how;
    closing.close(hwnd);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); })) << closing.how;
    // Whichever way the menu closed, the handle no longer maps to a menu and the kept pointer no
    // longer counts as open.
    EXPECT_FALSE(CMenuWnd::FromWindow(hwnd)) << closing.how;
    EXPECT_FALSE(CMenuWnd::IsOpen(kept)) << closing.how;
    // What the owner does with its kept popup before opening the next one.
    if (CMenuWnd* open = CMenuWnd::FromWindow(hwnd)) open->SendMessage(WM_KILLFOCUS);
  }
  // A window that is not a menu, a null handle and a null pointer give nothing either.
  EXPECT_FALSE(CMenuWnd::FromWindow(owner_.GetHWND()));
  EXPECT_FALSE(CMenuWnd::FromWindow(nullptr));
  EXPECT_FALSE(CMenuWnd::IsOpen(nullptr));
}

TEST_F(MenuTest, DestroyMenuClosesEveryOpenMenu) {
  CMenuWnd* first = Open(L"menu.xml");
  CMenuWnd* second = Open(L"menu_popup.xml", POINT{200, 40});
  ASSERT_TRUE(first && second);
  const HWND hwnds[] = {first->GetHWND(), second->GetHWND()};
  CMenuWnd::DestroyMenu();
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnds[0]) && !::IsWindow(hwnds[1]); }));
}

TEST_F(MenuTest, EscapeClosesTheMenuWithoutACommand) {
  CMenuWnd* menu = Open(L"menu.xml");
  ASSERT_TRUE(menu);
  const HWND hwnd = menu->GetHWND();
  ::PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
  EXPECT_TRUE(owner_.menu_commands.empty());
}

// A skin asking for per-pixel alpha: the rounded corners and the space beside the arrow
// tip show the owner behind the menu, and hovering and clicking work as in any menu.
TEST_F(MenuTest, ALayeredMenuShowsWhatLiesBehindItsTransparentParts) {
  // The owner's background is sampled first, so the later comparisons with behind test
  // transparency and not a chance colour.
  const POINT at = {100, 230};  // over the plain background of the owner
  ::UpdateWindow(owner_.GetHWND());
  const DWORD behind = ScreenPixelAt(POINT{at.x + 2, at.y + 2});
  EXPECT_EQ(0xF0F0F0u, behind);
  CMenuWnd* menu = Open(L"menu_layered.xml", at);
  ASSERT_TRUE(menu);
  const HWND hwnd = menu->GetHWND();
  EXPECT_TRUE(menu->GetMenuManager()->IsLayered());
  EXPECT_TRUE(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  RECT rc;
  ::GetWindowRect(hwnd, &rc);
  ASSERT_EQ(160, rc.right - rc.left);
  const POINT body = {rc.left + 80, rc.bottom - 3};    // below the items, inside the body
  const POINT tip = {rc.left + 24, rc.top + 6};        // inside the arrow tip
  const POINT beside_tip = {rc.left + 4, rc.top + 3};  // left of the tip
  const POINT corner = {rc.right - 1, rc.bottom - 1};  // the rounded corner's outside
  // The layered content reaches the screen after the window exists; the body turning white marks
  // that it is drawn before the other points are read.
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixelAt(body) == 0xFFFFFF; }));
  EXPECT_EQ(0xFFFFFFu, ScreenPixelAt(tip));
  EXPECT_EQ(behind, ScreenPixelAt(beside_tip));
  EXPECT_EQ(behind, ScreenPixelAt(corner));

  const RECT item = menu->GetMenuManager()->FindControl(L"item_b")->GetPos();
  MouseMoveTo(hwnd, CenterOf(item));
  // Item coordinates are the menu's client coordinates; adding the window's top-left turns them
  // into screen coordinates, treating the client origin as the window's.
  const POINT hot = {rc.left + item.left + 4, rc.top + item.top + 4};
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixelAt(hot) == 0xDDE8F6; }));
  const RECT area = {rc.left - 20, rc.top - 20, rc.right + 20, rc.bottom + 20};
  // A 20-pixel margin around the menu keeps some of the owner in the screenshot.
  EXPECT_TRUE(SaveScreenPng(area, ArtefactPath(L"duilib_layered_menu.png")));

  ClickAt(hwnd, CenterOf(item));
  ASSERT_TRUE(PumpUntil([&] { return !owner_.menu_commands.empty() && !::IsWindow(hwnd); }));
  EXPECT_EQ(std::vector<std::wstring>{L"item_b"}, owner_.menu_commands);
}

TEST_F(MenuTest, RefusesSkinsThatAreNoMenuWithoutShowingAWindow) {
  const wchar_t* const skins[] = {L"not_a_menu.xml", L"no_such_menu.xml", L"broken.xml"};
  for (const wchar_t* skin : skins) {
    EXPECT_FALSE(Open(skin)) << skin;
  }
  // No window of the menu class is left in this process, shown or hidden.
  EXPECT_TRUE(testutil::WindowsOf(::GetCurrentProcessId(), nullptr, L"DuiLibMenuWnd").empty());
}

}  // namespace
}  // namespace duilib_test
