// The plug-in proxies against small real test plug-ins (tests/plugin), watched through
// the journal they append to.

#include "setup/plugin_proxies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "setup/library_search.h"
#include "setup/setup_paths.h"
#include "testutil/test_files.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

using testutil::ProgramFolder;

// The folder named by where selects which build of the plug-in is copied, and so which identity
// its journal lines carry.
std::wstring TestPlugin(const wchar_t* where, const wchar_t* file) {
  return ProgramFolder() + L"test_plugins\\" + where + L"\\" + file;
}

// With a count of -1 the measured size includes the terminating null, which resize then drops; an
// empty input measures 1 and gives an empty result.
std::string Utf8(const std::wstring& text) {
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(bytes, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], bytes, nullptr, nullptr);
  out.resize(bytes - 1);
  return out;
}

// EXPECT rather than ASSERT, so a failed lookup still returns the folder, possibly as an empty
// string.
std::wstring UIEngineFolder() {
  wchar_t folder[kMaxPathChars] = {};
  EXPECT_EQ(1, CSetupPaths::Instance().GetUIEngineFolder(folder, kMaxPathChars));
  return folder;
}

// A copy of a test plug-in placed somewhere outside the test's own folder for the length
// of one test.
class PlacedCopy {
 public:
  // FALSE lets the copy replace a file already at the target; placed_ records success so the
  // destructor deletes only a copy this object made.
  PlacedCopy(const std::wstring& source, std::wstring target) : target_(std::move(target)) {
    placed_ = ::CopyFileW(source.c_str(), target_.c_str(), FALSE) != FALSE;
  }
  ~PlacedCopy() {
    if (placed_) ::DeleteFileW(target_.c_str());
  }
  // Not copyable, so exactly one owner deletes the target.
  PlacedCopy(const PlacedCopy&) = delete;
  PlacedCopy& operator=(const PlacedCopy&) = delete;
  bool placed() const { return placed_; }

 private:
  std::wstring target_;
  bool placed_ = false;
};

// Each test runs in a fresh temporary folder made current, with its own journal; the
// user-interface folder starts without a Hookra.dll.
class PluginProxyTest : public ::testing::Test {
 protected:
  // Any Hookra.dll left in the user-interface folder is removed first because several tests need
  // that folder without one; the journal variable is set before anything loads so attach lines are
  // recorded.
  void SetUp() override {
    ::DeleteFileW((UIEngineFolder() + L"Hookra.dll").c_str());
    ASSERT_TRUE(testutil::MakeFolders(folder_));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", journal_.c_str()));
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    // Kept so TearDown can put the process back where it was.
    previous_directory_ = previous;
    ASSERT_TRUE(::SetCurrentDirectoryW(folder_.c_str()));
  }

  // Leaving the temporary folder first means it is no longer the current directory when temp_ is
  // destroyed after TearDown; with the variable removed, any later plug-in load journals nothing.
  void TearDown() override {
    ::SetCurrentDirectoryW(previous_directory_.c_str());
    ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", nullptr);
  }

  void CopyToCurrentDirectory(const wchar_t* where, const wchar_t* file) {
    // TRUE makes the copy fail if the file is already there, which a fresh folder should never
    // have.
    ASSERT_TRUE(
        ::CopyFileW(TestPlugin(where, file).c_str(), (folder_ + L"\\" + file).c_str(), TRUE));
  }

  // The copy that a download folder could hold beside the installer.
  std::unique_ptr<PlacedCopy> PlaceHookraBesideExecutable() {
    // Returned through a pointer so the copy stays in place until the caller's variable goes away.
    auto copy = std::make_unique<PlacedCopy>(TestPlugin(L"beside_exe", L"Hookra.dll"),
                                             ProgramFolder() + L"Hookra.dll");
    EXPECT_TRUE(copy->placed());
    return copy;
  }

  std::vector<std::string> JournalLines() const { return testutil::ReadLines(journal_); }

  // Matches the suffix that each plug-in call line ends with, converted to UTF-8 because the
  // journal is read as UTF-8 lines.
  std::string Cwd() const { return " cwd=" + Utf8(folder_); }

  // Declared before folder_ and journal_, which are initialized from it in declaration order.
  const testutil::TempFolder temp_;
  // Without a trailing backslash, as the current directory reads.
  const std::wstring folder_ = temp_ / L"current";
  const std::wstring journal_ = temp_ / L"journal.log";
  std::wstring previous_directory_;
};

TEST_F(PluginProxyTest, CopyInCurrentDirectoryWinsOverTheOneBesideTheProgram) {
  // Both copies exist; only the current-directory identity shows in the journal, and its detach
  // line is there because the proxy's scope ends before the journal is read.
  const auto beside_exe = PlaceHookraBesideExecutable();
  CopyToCurrentDirectory(L"current_dir", L"Hookra.dll");
  {
    CHookraProxy proxy;
    EXPECT_EQ(43, proxy.TermRunningInstance(L"C:\\Program Files\\Lumeno\\"));
  }
  EXPECT_EQ((std::vector<std::string>{
                "current-dir attach",
                "current-dir TermRunningInstance [C:\\Program Files\\Lumeno\\]" + Cwd(),
                "current-dir detach"}),
            JournalLines());
}

// The installer's own folder is usually a download folder: a copy there is never taken.
TEST_F(PluginProxyTest, WithoutACopyInCurrentDirectoryTheUserInterfaceFolderCopyIsTaken) {
  const auto beside_exe = PlaceHookraBesideExecutable();
  const PlacedCopy in_ui_folder(TestPlugin(L"ui_folder", L"Hookra.dll"),
                                UIEngineFolder() + L"Hookra.dll");
  ASSERT_TRUE(in_ui_folder.placed());
  {
    CHookraProxy proxy;
    EXPECT_EQ(44, proxy.TermAuxiliaryInstance(L"D:\\x\\"));
  }
  EXPECT_EQ((std::vector<std::string>{"ui-folder attach",
                                      "ui-folder TermAuxiliaryInstance [D:\\x\\]" + Cwd(),
                                      "ui-folder detach"}),
            JournalLines());
}

TEST_F(PluginProxyTest, WithoutACopyInCurrentDirectoryOrUserInterfaceFolderNothingIsLoaded) {
  const auto beside_exe = PlaceHookraBesideExecutable();
  // The path rule falls back to the user-interface folder even though no file is there, so the
  // proxy's load fails and its calls answer 0.
  EXPECT_EQ(UIEngineFolder() + L"Hookra.dll", CurrentDirectoryFirstPath(L"Hookra.dll"));
  {
    CHookraProxy proxy;
    EXPECT_EQ(0, proxy.TermAuxiliaryInstance(L"D:\\x\\"));
    EXPECT_FALSE(proxy.IsLoaded());
  }
  EXPECT_TRUE(JournalLines().empty());
}

TEST_F(PluginProxyTest, EachCallSiteLoadsOnceAndFreesOnDestruction) {
  CopyToCurrentDirectory(L"current_dir", L"Hookra.dll");
  // Two call sites in turn: each proxy starts unloaded, loads on its first call, keeps the module
  // for the later calls and frees it when destroyed, which the second attach line in the journal
  // confirms.
  for (int site = 0; site < 2; ++site) {
    CHookraProxy proxy;
    EXPECT_FALSE(proxy.IsLoaded());
    // The DWORD is journaled in decimal, so 0xC0000005 appears as 3221225477.
    EXPECT_EQ(41, proxy.InstallReport(0xC0000005, L"autorun", L"run", 2));
    EXPECT_TRUE(proxy.IsLoaded());
    EXPECT_EQ(42, proxy.PostInstallReport());
    EXPECT_EQ(45, proxy.CreateQuickLaunchCC(4, L"F\\", L"Lumeno.exe"));
    EXPECT_EQ(46, proxy.DestroyQuickLaunchCC(1, L"F\\", L"ZorqClient.exe"));
    EXPECT_NE(nullptr, ::GetModuleHandleW(L"Hookra.dll"));
  }
  // No module named Hookra.dll remains once the second proxy is gone, so destruction really freed
  // it.
  EXPECT_EQ(nullptr, ::GetModuleHandleW(L"Hookra.dll"));

  const std::vector<std::string> one_site = {
      "current-dir attach",
      "current-dir InstallReport 3221225477 [autorun] [run] 2" + Cwd(),
      "current-dir PostInstallReport" + Cwd(),
      "current-dir CreateQuickLaunchCC 4 [F\\] [Lumeno.exe]" + Cwd(),
      "current-dir DestroyQuickLaunchCC 1 [F\\] [ZorqClient.exe]" + Cwd(),
      "current-dir detach"};
  std::vector<std::string> expected = one_site;
  expected.insert(expected.end(), one_site.begin(), one_site.end());
  EXPECT_EQ(expected, JournalLines());
}

TEST_F(PluginProxyTest, MissingLibraryOrExportAnswersZeroWithoutCalling) {
  {
    CHookraProxy hookra;  // no Hookra.dll anywhere
    EXPECT_EQ(0, hookra.InstallReport(0, L"", L"close", 0));
    EXPECT_EQ(0, hookra.PostInstallReport());
    EXPECT_EQ(0, hookra.TermRunningInstance(L"C:\\"));
    EXPECT_FALSE(hookra.IsLoaded());
  }
  {
    CVirtualSCRProxy capturer;
    EXPECT_EQ(0, capturer.UninstVirtualCapturer());
  }
  EXPECT_TRUE(JournalLines().empty());

  // The loaded library lacks one export: that call answers 0 while the other still reaches the
  // plug-in, and the journal shows a single attach.
  CopyToCurrentDirectory(L"current_dir", L"Camsel32.dll");  // lacks UninstVirtualCapturer
  {
    CVirtualSCRProxy capturer;
    EXPECT_EQ(0, capturer.UninstVirtualCapturer());
    EXPECT_EQ(47, capturer.InstallVirtualCapturer());
  }
  EXPECT_EQ(
      (std::vector<std::string>{"current-dir attach", "current-dir InstallVirtualCapturer" + Cwd(),
                                "current-dir detach"}),
      JournalLines());
}

TEST_F(PluginProxyTest, LoadUnloadAndLookupEdges) {
  CopyToCurrentDirectory(L"current_dir", L"Hookra.dll");
  CHookraProxy proxy;
  // Null and empty names fail, and Unload on a proxy that loaded nothing reports false.
  EXPECT_FALSE(proxy.Load(nullptr));
  EXPECT_FALSE(proxy.Load(L""));
  EXPECT_FALSE(proxy.Unload());
  EXPECT_EQ(nullptr, proxy.GetProc("InstallReport"));

  // A null export name yields no address but still leaves the library loaded, as the next line
  // shows.
  EXPECT_EQ(nullptr, proxy.GetProcLoad(L"Hookra.dll", nullptr));
  EXPECT_TRUE(proxy.IsLoaded());
  EXPECT_NE(nullptr, proxy.GetProc("PostInstallReport"));
  EXPECT_EQ(nullptr, proxy.GetProc("NoSuchExport"));
  // After Unload, lookups answer null again rather than reaching the freed module.
  EXPECT_TRUE(proxy.Unload());
  EXPECT_FALSE(proxy.IsLoaded());
  EXPECT_EQ(nullptr, proxy.GetProc("PostInstallReport"));
}

TEST_F(PluginProxyTest, UserLibraryIsTakenFromTheSystemFolderOnly) {
  // The planted build sits in the current directory under the system library's name.
  CopyToCurrentDirectory(L"planted", L"user32.dll");
  // The plug-in rule would take the planted copy...
  EXPECT_EQ(folder_ + L"\\user32.dll", CurrentDirectoryFirstPath(L"user32.dll"));
  // ...the user32 proxy does not.
  {
    CUserLibProxy proxy;
    // TRUE, not the planted copy's 77, and the module is the user32 already in the process; the
    // empty journal confirms the planted copy never attached.
    EXPECT_EQ(TRUE, proxy.ChangeWindowMessageFilter(WM_COPYDATA, MSGFLT_ADD));
    EXPECT_EQ(::GetModuleHandleW(L"user32.dll"), proxy.module());
  }
  EXPECT_TRUE(JournalLines().empty());
}

// Narrowing the search is process-wide and cannot be undone: the later tests load their
// libraries by full path only.
TEST(LibrarySearchTest, BareNamesStopReachingTheProgramFolder) {
  const PlacedCopy beside_exe(TestPlugin(L"beside_exe", L"Hookra.dll"),
                              ProgramFolder() + L"Hookra.dll");
  ASSERT_TRUE(beside_exe.placed());
  // Hookra.dll must not be loaded yet, otherwise a load by bare name could be answered from the
  // loaded module without any search.
  ASSERT_EQ(nullptr, ::GetModuleHandleW(L"Hookra.dll"));

  ASSERT_TRUE(RestrictLibrarySearchToSystemFolder());
  const win::ScopedModule by_name(::LoadLibraryW(L"Hookra.dll"));
  // Although a copy sits beside the program, the bare name no longer finds it, while a full path
  // and a system library still load.
  EXPECT_FALSE(by_name);
  const win::ScopedModule by_path(
      LoadLibraryWithItsFolder((ProgramFolder() + L"Hookra.dll").c_str()));
  EXPECT_TRUE(by_path);
  const win::ScopedModule system(::LoadLibraryW(L"version.dll"));
  EXPECT_TRUE(system);
}

}  // namespace
}  // namespace setup
