/*
 * Checks how CDialogBuilder turns skin markup into control trees, mostly through a test window
 * that loads a named skin from the resource zip. The tests cover finding built controls by name
 * and interface, applied defaults and fonts, and a fresh tree for each window handle. They also
 * check the failure paths and the error text each one leaves, then building from inline text and
 * module resources, and adding controls to a live parent. One test spoils the zip's central
 * directory in place. It shows that the directory is read at first use and read again only when
 * the file's time of last change moves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_support.h"
#include "testutil/test_files.h"
#include "testutil/test_process.h"
#include "win/scoped_handle.h"

namespace duilib_test {
namespace {

using DuiLib::CControlUI;
using DuiLib::CDialogBuilder;

// Checks that an error message carries a given phrase; wcsstr gives null when the part is absent.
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
  // Each expected control must be found by name. Asked for its type's interface, it must answer
  // with its own pointer, and it must report the listed class name.
  for (const Expected& e :
       {Expected{L"root", L"VerticalLayout", L"VerticalLayoutUI"},
        Expected{L"row", L"HorizontalLayout", L"HorizontalLayoutUI"},
        Expected{L"fixed", L"Button", L"ButtonUI"}, Expected{L"fixed2", L"Label", L"LabelUI"},
        Expected{L"bottom", L"Container", L"ContainerUI"},
        Expected{L"gauge", L"Gauge", L"GaugeUI"}}) {
    CControlUI* control = pm.FindControl(e.name);
    ASSERT_TRUE(control) << e.name;
    // A matching type name gives back the control itself; a type the control lacks gives null, as
    // stretch1 shows below.
    EXPECT_EQ(control, control->GetInterface(e.type)) << e.name;
    EXPECT_STREQ(e.class_name, control->GetClass());
  }
  // The dynamic_cast checks the real C++ type, not just the interface answer.
  EXPECT_TRUE(dynamic_cast<DuiLib::CButtonUI*>(pm.FindControl(L"fixed")));
  EXPECT_FALSE(pm.FindControl(L"stretch1")->GetInterface(L"Button"));
  EXPECT_FALSE(pm.FindControl(L"ignored"));  // an unknown element is left out
  EXPECT_FALSE(pm.FindControl(L"absent"));

  CControlUI* row = pm.FindControl(L"row");
  // The search covers the subtree rooted at the given control, that control included, so row finds
  // itself. A control outside that subtree, or a null root, gives null.
  EXPECT_EQ(pm.FindControl(L"fixed2"), pm.FindSubControlByName(row, L"fixed2"));
  EXPECT_EQ(row, pm.FindSubControlByName(row, L"row"));
  EXPECT_FALSE(pm.FindSubControlByName(pm.FindControl(L"bottom"), L"fixed"));
  EXPECT_FALSE(pm.FindSubControlByName(nullptr, L"fixed"));

  // The row's item operations, also through its IContainer part.
  auto* items = static_cast<DuiLib::IContainerUI*>(row->GetInterface(L"IContainer"));
  ASSERT_TRUE(items);
  // The row holds five items, and fixed2 is the last of them, at index 4.
  EXPECT_EQ(5, items->GetCount());
  EXPECT_EQ(pm.FindControl(L"fixed2"), items->GetItemAt(4));
  // A plain button exposes no container interface.
  EXPECT_FALSE(pm.FindControl(L"fixed")->GetInterface(L"IContainer"));
}

TEST(DialogBuilderTest, AppliesDefaultsFontsAndSendsWindowInitOnce) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  // Pending messages are processed first, so the init notification has already been sent before
  // the count below.
  PumpPending();
  auto* button = window.Find<DuiLib::CButtonUI>(L"fixed", L"Button");
  ASSERT_TRUE(button);
  EXPECT_EQ(0xFF3C78D8u, button->GetBkColor());  // from <Default name="Button">
  EXPECT_EQ(0xFFFFFFFFu, button->GetTextColor());
  // Font id 7 is not defined by the skin; comparing the pointers shows it resolves to the very
  // font object that id 0 gives.
  EXPECT_EQ(window.pm().GetFont(0), window.pm().GetFont(7));  // unknown ids: the default
  ::UpdateWindow(window.GetHWND());
  // Forcing a paint must not send a second window-init notification.
  EXPECT_EQ(1, window.CountNotifications(DUI_MSGTYPE_WINDOWINIT));
}

TEST(DialogBuilderTest, AWindowObjectBuildsAFreshTreeForEachHandle) {
  TestWindow window(L"layout.xml");
  ASSERT_TRUE(window.CreateShown());
  // The text is changed on the first tree so that the rebuilt tree can be checked for the skin's
  // own text.
  window.pm().FindControl(L"fixed")->SetText(L"changed");
  ::DestroyWindow(window.GetHWND());
  EXPECT_EQ(1, window.final_messages);
  EXPECT_FALSE(window.pm().FindControl(L"fixed"));  // no tree without a window
  ASSERT_TRUE(window.CreateShown());
  ASSERT_TRUE(window.pm().FindControl(L"fixed"));
  // The second tree comes from the skin again, so the earlier change to "changed" is gone.
  EXPECT_STREQ(L"Fixed", window.pm().FindControl(L"fixed")->GetText().GetData());
}

TEST(DialogBuilderTest, AWrongPasswordFailsTheWindowCleanly) {
  // For this test the resource zip is the real skin zip, paired with a wrong password.
  ScopedResourceZip zip(SkinZipPath(), L"not the password");
  TestWindow window(L"layout.xml");
  EXPECT_FALSE(window.CreateShown());
  EXPECT_FALSE(window.GetHWND());
  // The failed create leaves no window of the test class in the process.
  EXPECT_TRUE(testutil::WindowsOf(::GetCurrentProcessId(), nullptr, L"DuiLibTestWindow").empty());
  EXPECT_EQ(1, window.final_messages);
  CDialogBuilder builder;
  // A builder used directly reports the reason for the failure through GetLastErrorMessage.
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
  // The zip path does not exist, so the error says the archive cannot be read rather than that an
  // entry is missing.
  ScopedResourceZip zip(testutil::ProgramFolder() + L"no-such.zip", SkinZipPassword());
  TestWindow window(L"layout.xml");
  EXPECT_FALSE(window.CreateShown());
  CDialogBuilder builder;
  EXPECT_FALSE(builder.Create(L"layout.xml"));
  EXPECT_TRUE(Contains(builder.GetLastErrorMessage(), L"cannot be read"))
      << builder.GetLastErrorMessage().GetData();
}

// The attribute data is zero-initialized and the call's result is not checked, so a file that
// cannot be queried gives a zero time.
FILETIME LastWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

// The file is opened for attribute writes only, and only the last-write time is set; the null
// pointers leave the creation and access times as they are.
bool SetLastWriteTime(const std::wstring& path, FILETIME written) {
  const win::ScopedHandle file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && ::SetFileTime(file.get(), nullptr, nullptr, &written);
}

// True when the skin builds from the current resource zip.
bool Builds(const wchar_t* skin) {
  // The unique_ptr owns the built tree and frees it at once; only whether the build succeeded
  // matters.
  CDialogBuilder builder;
  return std::unique_ptr<CControlUI>(builder.Create(skin)) != nullptr;
}

// The zip's directory is read at the first use only: spoiling it in place (same size,
// same time) changes nothing, and the file is free between reads. A replaced file (a
// new time) is read anew.
TEST(DialogBuilderTest, TheResourceZipDirectoryIsReadOnceAndAgainWhenTheFileChanges) {
  // The test works on a private copy, so the shared skin zip is never altered.
  testutil::TempFolder folder;
  const std::wstring path = folder / L"skins.zip";
  const std::string original = testutil::ReadBytes(SkinZipPath());
  ASSERT_TRUE(testutil::WriteBytes(path, original));
  ScopedResourceZip zip(path, SkinZipPassword());
  // This first use reads the directory of the copy.
  ASSERT_TRUE(Builds(L"layout.xml"));
  {
    // Opening for write with no sharing succeeds only when no other handle holds the file, which
    // shows the archive closed it after the read.
    const win::ScopedHandle exclusive(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(exclusive) << "the zip is held open between reads";
  }

  // The end record's directory offset and size; every directory byte becomes junk.
  const size_t end = original.rfind(std::string("PK\x05\x06", 4));
  ASSERT_NE(std::string::npos, end);
  // Reads a little-endian 32-bit value from the original bytes.
  auto get32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(original[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(original[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(original[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(original[at + 3])) << 24;
  };
  std::string spoiled = original;
  // In the end record the directory's size sits at offset 12 and its offset at offset 16. The
  // replace call overwrites exactly that many bytes at that offset with 'x', so the file keeps its
  // length.
  spoiled.replace(get32(end + 16), get32(end + 12), get32(end + 12), 'x');
  // The time is saved before the write and put back after it, so both size and time match what the
  // archive noted.
  const FILETIME written = LastWriteTime(path);
  ASSERT_TRUE(testutil::WriteBytes(path, spoiled));
  ASSERT_TRUE(SetLastWriteTime(path, written));
  // These still build because the directory held in memory is used; the entries' own bytes are
  // untouched.
  EXPECT_TRUE(Builds(L"modal.xml"));
  EXPECT_TRUE(Builds(L"menu.xml"));

  FILETIME later = written;
  // Adding one to the high word moves the time forward by 2^32 units of 100 ns, which is about 429
  // seconds, or roughly seven minutes.
  later.dwHighDateTime += 1;  // some minutes on
  ASSERT_TRUE(SetLastWriteTime(path, later));
  CDialogBuilder builder;
  // The new time makes the archive read the spoiled directory again, and that read fails as
  // damaged.
  EXPECT_FALSE(builder.Create(L"layout.xml"));
  EXPECT_TRUE(Contains(builder.GetLastErrorMessage(), L"damaged"))
      << builder.GetLastErrorMessage().GetData();

  // Writing the original bytes back gives the file another new time, so the directory is read once
  // more and the build succeeds.
  ASSERT_TRUE(testutil::WriteBytes(path, original));
  EXPECT_TRUE(Builds(L"layout.xml"));
}

TEST(DialogBuilderTest, MalformedSkinNamesTheLine) {
  CDialogBuilder builder;
  EXPECT_FALSE(builder.Create(L"broken.xml"));
  // The error names the line of the XML fault in broken.xml.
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

  // With a type given, the first argument names a resource in the module; a name that does not
  // exist gives null.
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
  // Passing the paint manager and a parent adds the new control to that parent and makes it
  // findable by name through the manager.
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
