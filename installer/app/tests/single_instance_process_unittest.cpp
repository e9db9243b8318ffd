// Real Installer.exe instances meeting each other, a hung peer and a running uninstaller.
// The stand-in peer (peer_standin.exe) logs every peer block it receives.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/peer_message.h"
#include "app/tests/installer_process.h"
#include "testutil/test_files.h"

namespace setup {
namespace {

const std::string kQueryWithKey = "command=256 key=43981 id=12 size=1028";
const std::string kQueryWithoutKey = "command=256 key=0 id=12 size=1028";
const std::string kActivate = "command=2048 key=0 id=12 size=1028";

std::wstring StandInArguments(const wchar_t* title, const wchar_t* answer, bool section,
                              const std::wstring& log) {
  return std::wstring(L"\"") + title + L"\" " + answer + (section ? L" section" : L" nosection") +
         L" \"" + log + L"\"";
}

// Asks the stand-in to close and waits for it, so that its log is complete.
void CloseStandIn(const testutil::ChildProcess& stand_in, HWND frame) {
  ::PostMessageW(frame, WM_CLOSE, 0, 0);
  DWORD code = 1;
  ASSERT_TRUE(stand_in.WaitForExit(30000, &code));
  EXPECT_EQ(0u, code);
}

BOOL CALLBACK CollectText(HWND child, LPARAM texts) {
  wchar_t text[256] = {};
  ::GetWindowTextW(child, text, 256);
  reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
  return TRUE;
}

void ExpectEndsWithoutFrame(const testutil::ChildProcess& installer) {
  DWORD code = 1;
  bool showed_frame = true;
  ASSERT_TRUE(WaitForExitWithoutFrame(installer, 60000, &code, &showed_frame));
  EXPECT_FALSE(showed_frame);
  EXPECT_EQ(0u, code);
}

TEST(SingleInstanceProcessTest, SecondInstanceLeavesTheFirstRunningAndEndsWithoutAFrame) {
  testutil::ChildProcess first(InstallerExe(), L"");
  const HWND frame = testutil::WaitForWindow(first, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, frame);

  testutil::ChildProcess second(InstallerExe(), L"/s");
  ExpectEndsWithoutFrame(second);

  EXPECT_TRUE(first.running());
  EXPECT_EQ(kInstallerIdentity, SendPeerCommand(frame, kPeerCommandQuery, 0));
  EXPECT_EQ(0, QuitInstaller(first, frame));
}

TEST(SingleInstanceProcessTest, LivePeerIsQueriedOnceAndActivatedTwice) {
  const std::wstring log = testutil::TempFile(L"zorq_live_peer");
  testutil::ChildProcess peer(PeerStandInExe(),
                              StandInArguments(kSetupFrameTitle, L"43981", true, log));
  const HWND peer_frame = testutil::WaitForWindow(peer, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, peer_frame);

  testutil::ChildProcess installer(InstallerExe(), L"");
  ExpectEndsWithoutFrame(installer);
  ASSERT_TRUE(peer.running());
  CloseStandIn(peer, peer_frame);

  EXPECT_EQ((std::vector<std::string>{kQueryWithKey, kActivate, kActivate, kQueryWithoutKey}),
            testutil::ReadLines(log));
  ::DeleteFileW(log.c_str());
}

TEST(SingleInstanceProcessTest, HungFirstInstanceIsTerminatedAndTheSecondGoesOn) {
  testutil::ChildProcess hung(PeerStandInExe(),
                              StandInArguments(kSetupFrameTitle, L"hang", true, L""));
  ASSERT_NE(nullptr, testutil::WaitForWindow(hung, kSetupFrameTitle, nullptr));

  testutil::ChildProcess installer(InstallerExe(), L"");
  DWORD hung_code = 0;
  ASSERT_TRUE(hung.WaitForExit(60000, &hung_code));
  EXPECT_EQ(0xFFFFFFFFu, hung_code);

  const HWND frame = testutil::WaitForWindow(installer, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ(0, QuitInstaller(installer, frame));
}

TEST(SingleInstanceProcessTest, RunningUninstallerShowsTheNoticeAndTheNewInstanceEnds) {
  const std::wstring log = testutil::TempFile(L"zorq_uninstaller");
  testutil::ChildProcess uninstaller(PeerStandInExe(),
                                     StandInArguments(kSetupFrameTitle, L"56491", true, log));
  const HWND uninstaller_frame = testutil::WaitForWindow(uninstaller, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, uninstaller_frame);

  testutil::ChildProcess installer(InstallerExe(), L"");
  const HWND notice = testutil::WaitForShownWindow(installer, nullptr, L"#32770");
  ASSERT_NE(nullptr, notice);
  wchar_t caption[64] = {};
  ::GetWindowTextW(notice, caption, 64);
  EXPECT_EQ(std::wstring(L"\u63d0\u793a"), caption);  // "提示"
  std::vector<std::wstring> texts;
  ::EnumChildWindows(notice, CollectText, reinterpret_cast<LPARAM>(&texts));
  // "ZorqClient卸载程序已经在运行！"
  const std::wstring expected =
      L"ZorqClient\u5378\u8f7d\u7a0b\u5e8f\u5df2\u7ecf\u5728\u8fd0\u884c\uff01";
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), expected));
  EXPECT_TRUE(testutil::WindowsOf(installer.id(), kSetupFrameTitle, nullptr).empty());

  ::PostMessageW(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  DWORD code = 1;
  ASSERT_TRUE(installer.WaitForExit(30000, &code));
  EXPECT_EQ(0u, code);
  CloseStandIn(uninstaller, uninstaller_frame);
  EXPECT_EQ((std::vector<std::string>{kQueryWithKey, kActivate, kActivate, kQueryWithoutKey}),
            testutil::ReadLines(log));
  ::DeleteFileW(log.c_str());
}

TEST(SingleInstanceProcessTest, WithoutTheSectionAnUninstallerFrameDoesNotStopTheInstaller) {
  const std::wstring log = testutil::TempFile(L"zorq_no_section");
  testutil::ChildProcess uninstaller(PeerStandInExe(),
                                     StandInArguments(kSetupFrameTitle, L"56491", false, log));
  const HWND uninstaller_frame = testutil::WaitForWindow(uninstaller, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, uninstaller_frame);

  testutil::ChildProcess installer(InstallerExe(), L"");
  const HWND frame = testutil::WaitForWindow(installer, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ(0, QuitInstaller(installer, frame));
  CloseStandIn(uninstaller, uninstaller_frame);
  EXPECT_TRUE(testutil::ReadLines(log).empty());
  ::DeleteFileW(log.c_str());
}

TEST(SingleInstanceProcessTest, RunningUpgradeIsActivatedNotTerminated) {
  const std::wstring log = testutil::TempFile(L"zorq_upgrade_peer");
  testutil::ChildProcess peer(PeerStandInExe(),
                              StandInArguments(kUpgradeFrameTitle, L"43981", true, log));
  const HWND peer_frame = testutil::WaitForWindow(peer, kUpgradeFrameTitle, nullptr);
  ASSERT_NE(nullptr, peer_frame);

  testutil::ChildProcess installer(InstallerExe(), L"");
  ExpectEndsWithoutFrame(installer);
  ASSERT_TRUE(peer.running());
  CloseStandIn(peer, peer_frame);
  // No final query: only a "ZorqSetup_FrameWnd" frame is asked for its identity.
  EXPECT_EQ((std::vector<std::string>{kQueryWithKey, kActivate, kActivate}),
            testutil::ReadLines(log));
  ::DeleteFileW(log.c_str());

  // The same with a real upgrade run as the first instance.
  testutil::ChildProcess upgrade(InstallerExe(), L"/upgrade");
  const HWND upgrade_frame = testutil::WaitForWindow(upgrade, kUpgradeFrameTitle, nullptr);
  ASSERT_NE(nullptr, upgrade_frame);
  testutil::ChildProcess second(InstallerExe(), L"");
  ExpectEndsWithoutFrame(second);
  EXPECT_TRUE(upgrade.running());
  EXPECT_EQ(0, QuitInstaller(upgrade, upgrade_frame));
}

TEST(SingleInstanceProcessTest, InstancesStartedTogetherLeaveExactlyOneRunning) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    testutil::ChildProcess a(InstallerExe(), L"");
    testutil::ChildProcess b(InstallerExe(), L"");
    ASSERT_TRUE(a.started() && b.started());

    // One of them ends by itself, having activated the other; nobody is terminated.
    const DWORD start = ::GetTickCount();
    while (a.running() && b.running() && ::GetTickCount() - start < 60000) {
      DWORD ignored;
      a.WaitForExit(50, &ignored);
    }
    const testutil::ChildProcess& ended = a.running() ? b : a;
    const testutil::ChildProcess& survivor = a.running() ? a : b;
    DWORD code = 1;
    ASSERT_TRUE(ended.WaitForExit(0, &code));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(testutil::WindowsOf(ended.id(), kSetupFrameTitle, nullptr).empty());

    const HWND frame = testutil::WaitForWindow(survivor, kSetupFrameTitle, nullptr);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(0, QuitInstaller(survivor, frame));
  }
}

}  // namespace
}  // namespace setup
