// Tabs and pages through the facade, with real clicks on the tab titles and close buttons.
#include "main_frame_fixture.h"
#include "mainframe/blink_browser.h"
#include "mainframe/image_show.h"
#include "mainframe/option_bar_layout.h"

namespace mainframe_test {
namespace {

using Ids = std::vector<uint64_t>;

// Every test starts with the main frame open. The helpers find a tab by the id stored in its tag
// and click its parts at their laid-out positions.
class TabsTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    Open();
  }
  DuiLib::COptionBarLayoutUI* strip() const {
    return static_cast<DuiLib::COptionBarLayoutUI*>(
        Control(L"ui_browser_tabs")->GetInterface(L"OptbarLayout"));
  }
  // A linear search of the strip by tag; null when no tab carries the id, and TabPart passes that
  // null on.
  DuiLib::CContainerUI* Tab(uint64_t id) const {
    for (int i = 0; i < strip()->GetCount(); ++i) {
      if (strip()->GetItemAt(i)->GetTag() == id)
        return static_cast<DuiLib::CContainerUI*>(strip()->GetItemAt(i));
    }
    return nullptr;
  }
  DuiLib::CControlUI* TabPart(uint64_t id, const wchar_t* name) const {
    return Tab(id) ? Tab(id)->FindSubControl(name) : nullptr;
  }
  DuiLib::CImageUI* Icon(uint64_t id) const {
    // Uses TabPart's result directly, so the tab must exist.
    return static_cast<DuiLib::CImageUI*>(TabPart(id, L"ui_opt_icon")->GetInterface(L"ImageShow"));
  }
  void SelectByClick(uint64_t id) {
    // Lays out first so the clicked part has a real position.
    Settle();
    ClickIn(hwnd(), TabPart(id, L"ui_opt_tab"));
  }
  void CloseByClick(uint64_t id) {
    Settle();
    ClickIn(hwnd(), TabPart(id, L"ui_opt_close"));
  }
};

TEST_F(TabsTest, ANewTabGoesRightAfterTheSelectedOneAndIsSelected) {
  ASSERT_TRUE(facade_->CreateBrowserTab(7));
  Settle();
  EXPECT_EQ(Ids{7}, TabIds());
  EXPECT_EQ(7u, SelectedTabId());
  // Even the first tab, selected without a click, is announced to the client.
  EXPECT_TRUE(client_.Heard("OnBrowserTabSelected 7")) << "the first tab is announced too";

  AddTabs({8, 9});
  EXPECT_EQ((Ids{7, 8, 9}), TabIds());
  SelectByClick(7);
  EXPECT_EQ(7u, SelectedTabId());
  // A click on a title reports only the selection.
  EXPECT_EQ(std::vector<std::string>{"OnBrowserTabSelected 7"}, client_.calls);

  client_.calls.clear();
  ASSERT_TRUE(facade_->CreateBrowserTab(10));
  Settle();
  // Tab 10 goes right after the selected 7, not at the end.
  EXPECT_EQ((Ids{7, 10, 8, 9}), TabIds());
  EXPECT_EQ(10u, SelectedTabId());
  EXPECT_TRUE(client_.Heard("OnBrowserTabSelected 10"));
  // The page reports where the client's view goes: inside the client area, below the bars.
  ASSERT_FALSE(client_.resized.empty());
  EXPECT_EQ(10u, client_.resized.back());
  RECT client_area;
  ::GetClientRect(hwnd(), &client_area);
  RECT inside;
  // The intersection equals the page area only when the page area lies wholly inside the client
  // area.
  EXPECT_TRUE(::IntersectRect(&inside, &client_area, &client_.last_page_area));
  EXPECT_TRUE(::EqualRect(&inside, &client_.last_page_area));
  // The page starts more than 40 pixels down, below the bars.
  EXPECT_GT(client_.last_page_area.top, 40);
}

TEST_F(TabsTest, ALoneTabCannotBeClosedUntilASecondExists) {
  AddTabs({1});
  // A single tab hides its close button; once a second tab exists, both show theirs.
  EXPECT_FALSE(TabPart(1, L"ui_opt_close")->IsVisible());
  AddTabs({2});
  EXPECT_TRUE(TabPart(1, L"ui_opt_close")->IsVisible());
  EXPECT_TRUE(TabPart(2, L"ui_opt_close")->IsVisible());
}

TEST_F(TabsTest, ClosingATabReselectsAsTheUserExpects) {
  struct Case {
    const char* what;
    Ids tabs;
    uint64_t selected;
    uint64_t closed;
    Ids tabs_after;
    uint64_t selected_after;
    bool announced;  // OnBrowserTabSelected with the new selection
  };
  // Closing the selected last tab moves the selection to its left neighbour. Closing another tab
  // keeps the selection, unannounced. Closing a selected middle tab moves it to the right
  // neighbour.
  const Case cases[] = {
      {"the selected last tab", {1, 2, 3}, 3, 3, {1, 2}, 2, true},
      {"a tab left of the selected one", {1, 2, 3}, 3, 1, {2, 3}, 3, false},
      {"the selected middle tab", {1, 2, 3}, 2, 2, {1, 3}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint64_t id : c.tabs) facade_->CreateBrowserTab(id);
    Settle();
    SelectByClick(c.selected);
    client_.calls.clear();
    CloseByClick(c.closed);
    EXPECT_EQ(c.tabs_after, TabIds());
    EXPECT_EQ(c.selected_after, SelectedTabId());
    ASSERT_FALSE(client_.calls.empty());
    // The close is reported first, before any selection change.
    EXPECT_EQ("OnBrowserTabClosed " + std::to_string(c.closed), client_.calls.front());
    EXPECT_EQ(c.announced,
              client_.Heard("OnBrowserTabSelected " + std::to_string(c.selected_after)));
    // The page behind the tab is gone as well.
    EXPECT_FALSE(frame()->FindBrowserById(c.closed));
    // Destroys the remaining tabs so the next case starts from an empty strip.
    for (uint64_t id : c.tabs_after) facade_->DestroyBrowserTab(id);
    Settle();
  }

  AddTabs({4});
  facade_->DestroyBrowserTab(4);
  Settle();
  EXPECT_TRUE(TabIds().empty());
  // With no tab left, the selected id is kNoBrowserPage and the strip's index is -1.
  EXPECT_EQ(client_ui::kNoBrowserPage, SelectedTabId());
  EXPECT_EQ(-1, strip()->GetSelectedIndex());
  // An unknown id only reselects what is selected.
  AddTabs({5, 6});
  // Destroying an unknown id still returns true and keeps both tabs, with 6 still selected.
  EXPECT_TRUE(facade_->DestroyBrowserTab(99));
  EXPECT_EQ((Ids{5, 6}), TabIds());
  EXPECT_EQ(6u, SelectedTabId());
}

TEST_F(TabsTest, TitlesComeFromUtf8AndNullEmptiesThem) {
  AddTabs({1, 2});
  // The UTF-8 bytes passed here must come out as the wide characters expected below.
  EXPECT_EQ(0, facade_->SetTitle(1,
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e \xE4\xBD\xA0\xE5\xA5\xBD"));
  EXPECT_EQ(std::wstring(L"Gr\u00FC\u00DFe \u4F60\u597D"),
            TabPart(1, L"ui_opt_tab")->GetText().GetData());
  EXPECT_EQ(0, facade_->SetTitle(1, nullptr));
  EXPECT_TRUE(TabPart(1, L"ui_opt_tab")->GetText().IsEmpty());
  // An unknown id returns 0 and touches no tab.
  EXPECT_EQ(0, facade_->SetTitle(77, "nobody"));
  EXPECT_TRUE(TabPart(2, L"ui_opt_tab")->GetText().IsEmpty());
}

TEST_F(TabsTest, AFaviconCoversItsIconOnlyAndReplacesTheSkinIconForGood) {
  AddTabs({1, 2});
  const std::string garbage = "not an image";
  // Bytes that do not decode leave the skin's icon.
  EXPECT_EQ(0, facade_->SetFavicon(1, garbage.data(), reinterpret_cast<void*>(garbage.size())));
  Settle();
  EXPECT_TRUE(Icon(1)->IsVisible());
  EXPECT_FALSE(Icon(1)->HasFavicon());
  EXPECT_STRNE(L"", Icon(1)->GetBkImage());

  const std::string red = SolidPng(0xFFFF0000);
  ASSERT_FALSE(red.empty());
  EXPECT_EQ(0, facade_->SetFavicon(1, red.data(), reinterpret_cast<void*>(red.size())));
  Settle();
  EXPECT_TRUE(Icon(1)->HasFavicon());
  EXPECT_STREQ(L"", Icon(1)->GetBkImage());
  const RECT icon = Icon(1)->GetPos();
  // The favicon's colour is read from the window itself, at the icon's centre.
  EXPECT_EQ(0xFF0000u, duilib_test::PixelAt(hwnd(), duilib_test::CenterOf(icon)));
  // Not stretched over the tab: the title beside it keeps its own colours.
  const RECT title = TabPart(1, L"ui_opt_tab")->GetPos();
  // A point halfway between the icon's right edge and the title's right edge lies inside the title
  // and must not be red.
  EXPECT_NE(0xFF0000u, duilib_test::PixelAt(hwnd(), POINT{(icon.right + title.right) / 2,
                                                          (title.top + title.bottom) / 2}));

  // A later failure leaves no favicon, and the skin's icon does not come back.
  EXPECT_EQ(0, facade_->SetFavicon(1, garbage.data(), reinterpret_cast<void*>(garbage.size())));
  Settle();
  EXPECT_FALSE(Icon(1)->HasFavicon());
  // The skin image stays cleared after a later failed favicon.
  EXPECT_STREQ(L"", Icon(1)->GetBkImage());
  EXPECT_NE(0xFF0000u, duilib_test::PixelAt(hwnd(), duilib_test::CenterOf(icon)));
}

TEST_F(TabsTest, LoadingAndErrorElementsFollowThePageOfTheId) {
  AddTabs({1, 2});
  DuiLib::CBlinkBrowserUI* page = frame()->FindBrowserById(1);
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->loading_element());
  ASSERT_TRUE(page->error_element());
  // The loading element may be hidden only when the page itself is hidden.
  EXPECT_TRUE(page->loading_element()->IsVisible() || !page->IsVisible());
  EXPECT_EQ(0, facade_->SetLoading(1, false));
  EXPECT_EQ(0, facade_->SetLoadError(1, true));
  SelectByClick(1);
  EXPECT_FALSE(page->loading_element()->IsVisible());
  EXPECT_TRUE(page->error_element()->IsVisible());
  // Ids with no page return 0 and change nothing.
  EXPECT_EQ(0, facade_->SetLoading(42, false));
  EXPECT_EQ(0, facade_->SetLoadError(42, true));
  EXPECT_TRUE(frame()->FindBrowserById(2)->loading_element()->GetInterface(L"Container"));
}

}  // namespace
}  // namespace mainframe_test
