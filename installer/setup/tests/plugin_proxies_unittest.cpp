// The plug-in proxies against small real test plug-ins (tests/plugin), watched through
// the journal they append to.

#include "setup/plugin_proxies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace setup {
namespace {

std::wstring ExecutableFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring TestPlugin(const wchar_t* where, const wchar_t* file) {
  return ExecutableFolder() + L"test_plugins\\" + where + L"\\" + file;
}

std::string Utf8(const std::wstring& text) {
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(bytes, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], bytes, nullptr, nullptr);
  out.resize(bytes - 1);
  return out;
}

// Each test runs in a fresh temporary folder made current, with its own journal. A copy
// of Hookra.dll may be placed beside the test program for the duration of one test.
class PluginProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    folder_ = std::wstring(temp) + L"zorq_proxies_" + std::to_wstring(::GetCurrentProcessId()) +
              L"_" + std::to_wstring(++counter);
    ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr));
    journal_ = std::wstring(temp) + L"zorq_proxies_" + std::to_wstring(::GetCurrentProcessId()) +
               L"_" + std::to_wstring(counter) + L".log";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", journal_.c_str()));
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    previous_directory_ = previous;
    ASSERT_TRUE(::SetCurrentDirectoryW(folder_.c_str()));
  }

  void TearDown() override {
    ::SetCurrentDirectoryW(previous_directory_.c_str());
    ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", nullptr);
    if (!beside_exe_.empty()) {
      EXPECT_TRUE(::DeleteFileW(beside_exe_.c_str()));
    }
    for (const std::wstring& file : copied_) ::DeleteFileW(file.c_str());
    ::RemoveDirectoryW(folder_.c_str());
    ::DeleteFileW(journal_.c_str());
  }

  void CopyToCurrentDirectory(const wchar_t* where, const wchar_t* file) {
    const std::wstring target = folder_ + L"\\" + file;
    ASSERT_TRUE(::CopyFileW(TestPlugin(where, file).c_str(), target.c_str(), TRUE));
    copied_.push_back(target);
  }

  void PlaceHookraBesideExecutable() {
    beside_exe_ = ExecutableFolder() + L"Hookra.dll";
    ASSERT_TRUE(
        ::CopyFileW(TestPlugin(L"beside_exe", L"Hookra.dll").c_str(), beside_exe_.c_str(), FALSE));
  }

  std::vector<std::string> JournalLines() const {
    std::ifstream in(Utf8(journal_));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string Cwd() const { return " cwd=" + Utf8(folder_); }

  std::wstring folder_;
  std::wstring journal_;
  std::wstring previous_directory_;
  std::wstring beside_exe_;
  std::vector<std::wstring> copied_;
};

TEST_F(PluginProxyTest, CopyInCurrentDirectoryWinsOverTheOneBesideTheProgram) {
  PlaceHookraBesideExecutable();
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

TEST_F(PluginProxyTest, WithoutACopyInCurrentDirectoryTheSystemSearchDecides) {
  PlaceHookraBesideExecutable();
  {
    CHookraProxy proxy;
    EXPECT_EQ(44, proxy.TermAuxiliaryInstance(L"D:\\x\\"));
  }
  EXPECT_EQ((std::vector<std::string>{"beside-exe attach",
                                      "beside-exe TermAuxiliaryInstance [D:\\x\\]" + Cwd(),
                                      "beside-exe detach"}),
            JournalLines());
}

TEST_F(PluginProxyTest, EachCallSiteLoadsOnceAndFreesOnDestruction) {
  CopyToCurrentDirectory(L"current_dir", L"Hookra.dll");
  for (int site = 0; site < 2; ++site) {
    CHookraProxy proxy;
    EXPECT_FALSE(proxy.IsLoaded());
    EXPECT_EQ(41, proxy.InstallReport(0xC0000005, L"autorun", L"run", 2));
    EXPECT_TRUE(proxy.IsLoaded());
    EXPECT_EQ(42, proxy.PostInstallReport());
    EXPECT_EQ(45, proxy.CreateQuickLaunchCC(4, L"F\\", L"Lumeno.exe"));
    EXPECT_EQ(46, proxy.DestroyQuickLaunchCC(1, L"F\\", L"ZorqClient.exe"));
    EXPECT_NE(nullptr, ::GetModuleHandleW(L"Hookra.dll"));
  }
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
  EXPECT_FALSE(proxy.Load(nullptr));
  EXPECT_FALSE(proxy.Load(L""));
  EXPECT_FALSE(proxy.Unload());
  EXPECT_EQ(nullptr, proxy.GetProc("InstallReport"));

  EXPECT_EQ(nullptr, proxy.GetProcLoad(L"Hookra.dll", nullptr));
  EXPECT_TRUE(proxy.IsLoaded());
  EXPECT_NE(nullptr, proxy.GetProc("PostInstallReport"));
  EXPECT_EQ(nullptr, proxy.GetProc("NoSuchExport"));
  EXPECT_TRUE(proxy.Unload());
  EXPECT_FALSE(proxy.IsLoaded());
  EXPECT_EQ(nullptr, proxy.GetProc("PostInstallReport"));
}

TEST_F(PluginProxyTest, UserLibraryIsTakenFromTheSystemFolderOnly) {
  CopyToCurrentDirectory(L"planted", L"user32.dll");
  // The plug-in rule would take the planted copy...
  EXPECT_EQ(folder_ + L"\\user32.dll", CurrentDirectoryFirstPath(L"user32.dll"));
  // ...the user32 proxy does not.
  {
    CUserLibProxy proxy;
    EXPECT_EQ(TRUE, proxy.ChangeWindowMessageFilter(WM_COPYDATA, MSGFLT_ADD));
    EXPECT_EQ(::GetModuleHandleW(L"user32.dll"), proxy.module());
  }
  EXPECT_TRUE(JournalLines().empty());
}

}  // namespace
}  // namespace setup
