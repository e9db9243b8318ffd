#include <gtest/gtest.h>

#include "test_support.h"
#include "testutil/test_files.h"
#include "testutil/test_process.h"

namespace duilib_test {
namespace {

using DuiLib::CControlUI;
using DuiLib::CDialogBuilder;

bool Contains(const DuiLib::CDuiString& text, const wchar_t* part) {
  return wcsstr(text.GetData(), part) != nullptr;
}

TEST(DialogBuilderTest, WindowFindsItsControlsByNameAndType) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  DuiLib::CPaintManagerUI& pm = window.pm();

  struct Expected {
    const wchar_t* name;
    const wchar_t* type;
    const wchar_t* class_name;
  };
  for (const Expected& e :
       {Expected{L"root", L"VerticalLayout", L"VerticalLayoutUI"},
        Expected{L"row", L"HorizontalLayout", L"HorizontalLayoutUI"},
        Expected{L"fixed", L"Button", L"ButtonUI"}, Expected{L"fixed2", L"Label", L"LabelUI"},
        Expected{L"bottom", L"Container", L"ContainerUI"},
        Expected{L"gauge", L"Gauge", L"GaugeUI"}}) {
    CControlUI* control = pm.FindControl(e.name);
    ASSERT_TRUE(control) << e.name;
    EXPECT_EQ(control, control->GetInterface(e.type)) << e.name;
    EXPECT_STREQ(e.class_name, control->GetClass());
  }
  EXPECT_TRUE(dynamic_cast<DuiLib::CButtonUI*>(pm.FindControl(L"fixed")));
  EXPECT_FALSE(pm.FindControl(L"stretch1")->GetInterface(L"Button"));
  EXPECT_FALSE(pm.FindControl(L"ignored"));  // an unknown element is left out
  EXPECT_FALSE(pm.FindControl(L"absent"));

  CControlUI* row = pm.FindControl(L"row");
  EXPECT_EQ(pm.FindControl(L"fixed2"), pm.FindSubControlByName(row, L"fixed2"));
  EXPECT_EQ(row, pm.FindSubControlByName(row, L"row"));
  EXPECT_FALSE(pm.FindSubControlByName(pm.FindControl(L"bottom"), L"fixed"));
  EXPECT_FALSE(pm.FindSubControlByName(nullptr, L"fixed"));

  // The row's item operations, also through its IContainer part.
  auto* items = static_cast<DuiLib::IContainerUI*>(row->GetInterface(L"IContainer"));
  ASSERT_TRUE(items);
  EXPECT_EQ(5, items->GetCount());
  EXPECT_EQ(pm.FindControl(L"fixed2"), items->GetItemAt(4));
  EXPECT_FALSE(pm.FindControl(L"fixed")->GetInterface(L"IContainer"));
}

TEST(DialogBuilderTest, AppliesDefaultsFontsAndSendsWindowInitOnce) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  PumpPending();
  auto* button = window.Find<DuiLib::CButtonUI>(L"fixed", L"Button");
  ASSERT_TRUE(button);
  EXPECT_EQ(0xFF3C78D8u, button->GetBkColor());  // from <Default name="Button">
  EXPECT_EQ(0xFFFFFFFFu, button->GetTextColor());
  EXPECT_EQ(window.pm().GetFont(0), window.pm().GetFont(7));  // unknown ids: the default
  ::UpdateWindow(window.GetHWND());
  EXPECT_EQ(1, window.CountNotifications(DUI_MSGTYPE_WINDOWINIT));
}

TEST(DialogBuilderTest, AWindowObjectBuildsAFreshTreeForEachHandle) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  window.pm().FindControl(L"fixed")->SetText(L"changed");
  ::DestroyWindow(window.GetHWND());
  EXPECT_EQ(1, window.final_messages);
  EXPECT_FALSE(window.pm().FindControl(L"fixed"));  // no tree without a window
  ASSERT_TRUE(window.CreateShown());
  ASSERT_TRUE(window.pm().FindControl(L"fixed"));
  EXPECT_STREQ(L"Fixed", window.pm().FindControl(L"fixed")->GetText().GetData());
}

TEST(DialogBuilderTest, AWrongPasswordFailsTheWindowCleanly) {
  ScopedResourceZip zip(SkinZipPath(), L"not the password");
  TestWindow window(L"layout.xml");
  EXPECT_FALSE(window.CreateShown());
  EXPECT_FALSE(window.GetHWND());
  EXPECT_TRUE(testutil::WindowsOf(::GetCurrentProcessId(), nullptr, L"DuiLibTestWindow").empty());
  EXPECT_EQ(1, window.final_messages);
  CDialogBuilder builder;
  EXPECT_FALSE(builder.Create(L"layout.xml"));
  EXPECT_TRUE(Contains(builder.GetLastErrorMessage(), L"wrong password"))
      << builder.GetLastErrorMessage().GetData();
}

TEST(DialogBuilderTest, AMissingSkinOrZipFailsTheWindowCleanly) {
  {
    TestWindow window(L"missing.xml");
    EXPECT_FALSE(window.CreateShown());
    EXPECT_TRUE(testutil::WindowsOf(::GetCurrentProcessId(), nullptr, L"DuiLibTestWindow").empty());
    CDialogBuilder builder;
    EXPECT_FALSE(builder.Create(L"missing.xml"));
    EXPECT_TRUE(Contains(builder.GetLastErrorMessage(), L"no such entry"))
        << builder.GetLastErrorMessage().GetData();
  }
  ScopedResourceZip zip(testutil::ProgramFolder() + L"no-such.zip", SkinZipPassword());
  TestWindow window(L"layout.xml");
  EXPECT_FALSE(window.CreateShown());
  CDialogBuilder builder;
  EXPECT_FALSE(builder.Create(L"layout.xml"));
  EXPECT_TRUE(Contains(builder.GetLastErrorMessage(), L"cannot be read"))
      << builder.GetLastErrorMessage().GetData();
}

TEST(DialogBuilderTest, MalformedSkinNamesTheLine) {
  CDialogBuilder builder;
  EXPECT_FALSE(builder.Create(L"broken.xml"));
  EXPECT_TRUE(Contains(builder.GetLastErrorMessage(), L"line 5"))
      << builder.GetLastErrorMessage().GetData();
  TestWindow window(L"broken.xml");
  EXPECT_FALSE(window.CreateShown());
}

TEST(DialogBuilderTest, BuildsFromTextAndFromModuleResources) {
  CDialogBuilder builder;
  std::unique_ptr<CControlUI> label(
      builder.Create(L"<Label name=\"inline\" text=\"Hi\" width=\"30\"/>"));
  ASSERT_TRUE(label);
  EXPECT_STREQ(L"Hi", label->GetText().GetData());
  EXPECT_EQ(30, label->GetFixedWidth());

  std::unique_ptr<CControlUI> layout(builder.Create(L"BUILDER_SKIN", L"SKIN"));
  ASSERT_TRUE(layout) << builder.GetLastErrorMessage().GetData();
  auto* container = static_cast<DuiLib::CContainerUI*>(layout->GetInterface(L"Container"));
  ASSERT_TRUE(container);
  EXPECT_TRUE(container->FindSubControl(L"resource_label"));
  EXPECT_FALSE(builder.Create(L"NO_SUCH_SKIN", L"SKIN"));
}

TEST(DialogBuilderTest, AddsToALiveParent) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  auto* bottom = window.Find<DuiLib::CContainerUI>(L"bottom", L"Container");
  ASSERT_TRUE(bottom);
  const int before = bottom->GetCount();
  CDialogBuilder builder;
  CControlUI* added = builder.Create(L"<Button name=\"added\" text=\"New\"/>", nullptr, nullptr,
                                     &window.pm(), bottom);
  ASSERT_TRUE(added);
  EXPECT_EQ(before + 1, bottom->GetCount());
  EXPECT_EQ(added, window.pm().FindControl(L"added"));
  EXPECT_EQ(&window.pm(), added->GetManager());
  EXPECT_FALSE(builder.Create(L"<Label/>", nullptr, nullptr, &window.pm(),
                              window.pm().FindControl(L"fixed2")));  // a label holds nothing
}

}  // namespace
}  // namespace duilib_test
