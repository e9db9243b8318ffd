/*
 * Checks where the framework's layout places the controls of layout.xml and controls.xml in a
 * real, shown window. It checks after creation, after the client area is resized, after one
 * control is hidden and another resized, and for a tab layout's pages. Each test reads rectangles
 * from GetPos through the window's paint manager and compares them with numbers worked out from
 * the skin's sizes.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace duilib_test {
namespace {

// The name of a control and the rectangle its GetPos is expected to report, in the window's client
// coordinates.
struct Placement {
  const wchar_t* name;
  RECT rect;
};

void ExpectPlacements(TestWindow& window, std::initializer_list<Placement> placements) {
  for (const Placement& p : placements) {
    DuiLib::CControlUI* control = window.pm().FindControl(p.name);
    // ASSERT returns from this helper only, so a name missing from the skin stops the rest of the
    // list while the test goes on and fails with that name.
    ASSERT_TRUE(control) << p.name;
    const RECT& rc = control->GetPos();
    EXPECT_EQ(p.rect.left, rc.left) << p.name;
    EXPECT_EQ(p.rect.top, rc.top) << p.name;
    EXPECT_EQ(p.rect.right, rc.right) << p.name;
    EXPECT_EQ(p.rect.bottom, rc.bottom) << p.name;
  }
}

// layout.xml: a 400x300 window; the root column has an inset of 10, so 380x280 inside.
// The row (height 50, child padding 5) holds a fixed 100, two stretching controls (the
// second with padding 4,2,6,3), one stretching control held to 30 by maxwidth, and a
// fixed 60: 380 - 100 - 60 - 30 - 10 - 20 = 160 shared by the two, 80 each.
TEST(LayoutTest, PlacesByFixedSizePaddingAndStretch) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  RECT client;
  ::GetClientRect(window.GetHWND(), &client);
  ASSERT_EQ(400, client.right);
  ASSERT_EQ(300, client.bottom);
  // Worked through the row: stretch1 starts after fixed's 110 plus the gap of 5 and is 80 wide.
  // stretch2 adds the gap 5 and its left padding 4 (204), and sits 2 below the row's top and 3
  // above its bottom. clamped starts at 284 + 6 + 5. middle takes what the 40-high bottom row
  // leaves.
  ExpectPlacements(window, {
                               {L"root", {0, 0, 400, 300}},
                               {L"row", {10, 10, 390, 60}},
                               {L"fixed", {10, 10, 110, 60}},
                               {L"stretch1", {115, 10, 195, 60}},
                               {L"stretch2", {204, 12, 284, 57}},
                               {L"clamped", {295, 10, 325, 60}},
                               {L"fixed2", {330, 10, 390, 60}},
                               {L"middle", {10, 60, 390, 250}},
                               {L"bottom", {10, 250, 390, 290}},
                               {L"gauge", {10, 250, 20, 260}},
                               {L"floating", {15, 256, 35, 266}},
                           });
}

TEST(LayoutTest, FollowsTheWindowSize) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  // The row is now 480 wide, so each stretching control gets 130. The bottom row moves to
  // 290..330, and floating keeps its 5,6 offset from it.
  window.ResizeClient(500, 340);
  // 480 - 100 - 60 - 30 - 10 - 20 = 260 for the two stretching controls.
  ExpectPlacements(window, {
                               {L"stretch1", {115, 10, 245, 60}},
                               {L"fixed2", {430, 10, 490, 60}},
                               {L"middle", {10, 60, 490, 290}},
                               {L"floating", {15, 296, 35, 306}},
                           });
}

TEST(LayoutTest, HiddenControlsGiveTheirSpaceAway) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  window.pm().FindControl(L"stretch1")->SetVisible(false);
  window.pm().FindControl(L"fixed")->SetFixedWidth(80);
  // The changes only mark the layout stale; the synchronous paint from UpdateWindow re-lays it
  // out, which is why the flag clears and the positions below are current.
  EXPECT_TRUE(window.pm().IsUpdateNeeded());
  ::UpdateWindow(window.GetHWND());
  EXPECT_FALSE(window.pm().IsUpdateNeeded());
  // 380 - 80 - 60 - 30 - 10 - 15 = 185 for stretch2 alone.
  ExpectPlacements(window, {
                               {L"fixed", {10, 10, 90, 60}},
                               {L"stretch2", {99, 12, 284, 57}},
                               {L"clamped", {295, 10, 325, 60}},
                           });
}

TEST(LayoutTest, TabLayoutShowsOnlyItsSelectedPage) {
  TestWindow window(L"controls.xml");
  ASSERT_TRUE(window.CreateShown());
  auto* tabs = window.Find<DuiLib::CTabLayoutUI>(L"tabs", L"TabLayout");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(1, tabs->GetCurSel());  // selectedid="1"
  EXPECT_FALSE(window.pm().FindControl(L"page0")->IsVisible());
  EXPECT_TRUE(window.pm().FindControl(L"page1")->IsVisible());
  EXPECT_FALSE(window.pm().FindControl(L"page2")->IsVisible());
  const RECT& page = window.pm().FindControl(L"page1")->GetPos();
  const RECT& layout = tabs->GetPos();
  // The selected page fills the whole rectangle of the tab layout.
  EXPECT_TRUE(::EqualRect(&page, &layout));
}

}  // namespace
}  // namespace duilib_test
