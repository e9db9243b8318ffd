/*
 * Checks COptionBarLayoutUI's tab sizing on plain containers, and what an empty strip answers when
 * no item skin is loaded.
 */
#include "mainframe/option_bar_layout.h"

#include <gtest/gtest.h>

namespace mainframe_test {
namespace {

TEST(OptionBarLayoutTest, SharesTheStripLessTheNewTabRoomUpTo200PerTab) {
  struct Case {
    int strip_width;
    int tabs;
    int expected_width;
  };
  // These cases fit a strip that keeps 37 pixels for the new-tab room. 1037 leaves 1000, so 2 tabs
  // get 500, capped at 200, and 10 tabs get 100. With 1001 tabs each gets 0 and falls back to 200.
  // Strips 30 or 37 wide leave nothing and also get 200.
  const Case cases[] = {
      {1037, 2, 200},     // 500 each would be too wide
      {1037, 5, 200},     // exactly 200
      {1037, 10, 100},    //
      {1037, 1000, 1},    //
      {1037, 1001, 200},  // less than one pixel each: the fallback width
      {30, 3, 200},       // narrower than the new-tab room
      {37, 1, 200},       // nothing left
  };
  for (const Case& c : cases) {
    DuiLib::COptionBarLayoutUI strip;
    for (int i = 0; i < c.tabs; ++i) strip.Add(new DuiLib::CContainerUI());
    strip.SetPos(RECT{0, 0, c.strip_width, 34}, false);
    for (int i = 0; i < c.tabs; ++i) {
      ASSERT_EQ(c.expected_width, strip.GetItemAt(i)->GetFixedWidth())
          << c.strip_width << " wide with " << c.tabs << " tabs";
    }
  }
}

TEST(OptionBarLayoutTest, AnswersItsTagAndRefusesTabsWithoutAnItemSkin) {
  DuiLib::COptionBarLayoutUI strip;
  EXPECT_EQ(&strip, strip.GetInterface(L"optbarlayout"));
  EXPECT_EQ(&strip, strip.GetInterface(L"HorizontalLayout"));
  EXPECT_STREQ(L"OptionBarLayoutUI", strip.GetClass());
  EXPECT_EQ(-1, strip.AddTab(1, 0));
  EXPECT_EQ(-1, strip.GetSelectedIndex());
  EXPECT_FALSE(strip.SelectTab(0));
  EXPECT_FALSE(strip.RemoveTabAt(0));
}

}  // namespace
}  // namespace mainframe_test
