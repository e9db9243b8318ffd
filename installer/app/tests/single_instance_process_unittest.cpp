// Real Installer.exe instances meeting each other, a hung peer, a running uninstaller and
// programs that are no installer at all. The stand-in peer (peer_standin.exe) logs every
// peer block it receives.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/peer_message.h"
#include "app/tests/installer_process.h"
#include "engine/ui_engine.h"
#include "testutil/test_files.h"

namespace setup {
namespace {

const std::string kQueryWithKey = "command=256 key=43981 id=12 size=1028";
const std::string kQueryWithoutKey = "command=256 key=0 id=12 size=1028";
const std::string kActivate = "command=2048 key=0 id=12 size=1028";

constexpr wchar_t kUnrelatedTitle[] = L"Some other program";
constexpr DWORD kEndBoundMs = 30000;

std::wstring StandInArguments(const wchar_t* title, const wchar_t* answer,
                              const std::wstring& section, const std::wstring& log) {
  return std::wstring(L"\"") + title + L"\" " + answer + L" " + section + L" \"" + log + L"\"";
}

// A running stand-in and the window it shows.
struct StandIn {
  StandIn(const wchar_t* title, const wchar_t* answer, const std::wstring& section,
          const std::wstring& log)
      : process(PeerStandInExe(), StandInArguments(title, answer, section, log)),
        window(testutil::WaitForWindow(process, title, nullptr)) {}

  testutil::ChildProcess process;
  const HWND window;
};

// Asks the installer to quit and the stand-in to close, and waits for both, so that the
// stand-in's log is complete.
void EndBoth(const testutil::ChildProcess& installer, HWND frame, const StandIn& stand_in) {
  ::PostMessageW(frame, WM_SETUP_QUIT, 0, 0);
  ::PostMessageW(stand_in.window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(testutil::WaitForBothToEnd(installer, stand_in.process, kEndBoundMs));
  DWORD code = 1;
  EXPECT_TRUE(installer.WaitForExit(0, &code));
  EXPECT_EQ(0u, code);
  EXPECT_TRUE(stand_in.process.WaitForExit(0, &code));
  EXPECT_EQ(0u, code);
}

void CloseStandIn(const StandIn& stand_in) {
  ::PostMessageW(stand_in.window, WM_CLOSE, 0, 0);
  DWORD code = 1;
  ASSERT_TRUE(stand_in.process.WaitForExit(kEndBoundMs, &code));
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

// The running-uninstaller notice: its caption and text, then dismissed.
void ExpectUninstallerNotice(const testutil::ChildProcess& installer) {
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
  ASSERT_TRUE(installer.WaitForExit(kEndBoundMs, &code));
  EXPECT_EQ(0u, code);
}

// Each run starts from a machine without an installation.
class SingleInstanceProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(state_.clean()); }

 private:
  CleanInstallState state_;
};

TEST_F(SingleInstanceProcessTest, SecondInstanceLeavesTheFirstRunningAndEndsWithoutAFrame) {
  testutil::ChildProcess first(InstallerExe(), L"");
  const HWND frame = testutil::WaitForWindow(first, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, frame);

  testutil::ChildProcess second(InstallerExe(), L"/s");
  ExpectEndsWithoutFrame(second);

  EXPECT_TRUE(first.running());
  EXPECT_EQ(kInstallerIdentity, SendPeerCommand(frame, kPeerCommandQuery, 0));
  EXPECT_EQ(0, QuitInstaller(first, frame));
}

// A starting installer against a stand-in that plays the running peer.
TEST_F(SingleInstanceProcessTest, StartingInstallerMeetsTheRunningPeer) {
  enum class Outcome { kEndsWithoutFrame, kShowsUninstallerNotice, kInstalls };
  const struct {
    const char* name;
    const wchar_t* title;
    const wchar_t* answer;
    const wchar_t* section;
    Outcome outcome;
    bool peer_terminated;
    std::vector<std::string> received;
  } kCases[] = {
      {"a live installer is activated twice",
       kSetupFrameTitle,
       L"43981",
       L"section",
       Outcome::kEndsWithoutFrame,
       false,
       {kQueryWithKey, kActivate, kActivate, kQueryWithoutKey}},
      {"a running uninstaller brings up the notice",
       kSetupFrameTitle,
       L"56491",
       L"section",
       Outcome::kShowsUninstallerNotice,
       false,
       {kQueryWithKey, kActivate, kActivate, kQueryWithoutKey}},
      {"an uninstaller frame without the section does not stop the installer",
       kSetupFrameTitle,
       L"56491",
       L"nosection",
       Outcome::kInstalls,
       false,
       {}},
      // No final query: only a "ZorqSetup_FrameWnd" frame is asked for its identity.
      {"a running upgrade is activated, not terminated",
       kUpgradeFrameTitle,
       L"43981",
       L"section",
       Outcome::kEndsWithoutFrame,
       false,
       {kQueryWithKey, kActivate, kActivate}},
      {"a hung installer is terminated and the new one installs",
       kSetupFrameTitle,
       L"hang",
       L"section",
       Outcome::kInstalls,
       true,
       {}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const testutil::TempFolder folder;
    const std::wstring log = folder / L"peer.log";
    const StandIn peer(test.title, test.answer, test.section, log);
    ASSERT_NE(nullptr, peer.window);

    testutil::ChildProcess installer(InstallerExe(), L"");
    HWND frame = nullptr;
    switch (test.outcome) {
      case Outcome::kEndsWithoutFrame:
        ExpectEndsWithoutFrame(installer);
        break;
      case Outcome::kShowsUninstallerNotice:
        ExpectUninstallerNotice(installer);
        break;
      case Outcome::kInstalls:
        frame = testutil::WaitForWindow(installer, kSetupFrameTitle, nullptr);
        ASSERT_NE(nullptr, frame);
        break;
    }

    if (test.peer_terminated) {
      DWORD peer_code = 0;
      ASSERT_TRUE(peer.process.WaitForExit(kEndBoundMs, &peer_code));
      EXPECT_EQ(0xFFFFFFFFu, peer_code);
      if (frame) {
        EXPECT_EQ(0, QuitInstaller(installer, frame));
      }
    } else {
      ASSERT_TRUE(peer.process.running());
      if (frame) {
        EndBoth(installer, frame, peer);
      } else {
        CloseStandIn(peer);
      }
    }
    EXPECT_EQ(test.received, testutil::ReadLines(log));
  }
}

// Any program of the session can create the section first and name any process in it:
// only a process that shows an installer's frame may be terminated.
TEST_F(SingleInstanceProcessTest, SectionNamingNoInstallerFrameGetsNobodyTerminated) {
  const struct {
    const char* name;
    bool named_by_another_program;
    bool hung_installer_frame_elsewhere;
  } kCases[] = {
      {"the section's creator shows no installer frame", false, false},
      {"the section names another program", true, false},
      {"the only installer frame belongs to another process", false, true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const testutil::TempFolder folder;
    const std::wstring log = folder / L"named.log";
    const StandIn named(kUnrelatedTitle, L"0",
                        test.named_by_another_program ? L"nosection" : L"section", log);
    ASSERT_NE(nullptr, named.window);
    std::unique_ptr<StandIn> creator;
    if (test.named_by_another_program) {
      creator = std::make_unique<StandIn>(L"Section creator", L"0",
                                          L"section=" + std::to_wstring(named.process.id()), L"");
      ASSERT_NE(nullptr, creator->window);
    }
    std::unique_ptr<StandIn> hung;
    if (test.hung_installer_frame_elsewhere) {
      hung = std::make_unique<StandIn>(kSetupFrameTitle, L"hang", L"nosection", L"");
      ASSERT_NE(nullptr, hung->window);
    }

    // The installer goes on as the first instance; everybody else is left running.
    testutil::ChildProcess installer(InstallerExe(), L"");
    const HWND frame = testutil::WaitForWindow(installer, kSetupFrameTitle, nullptr);
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(named.process.running());
    EXPECT_TRUE(!creator || creator->process.running());
    EXPECT_TRUE(!hung || hung->process.running());

    EndBoth(installer, frame, named);
    if (creator) CloseStandIn(*creator);
    EXPECT_TRUE(testutil::ReadLines(log).empty());
  }
}

TEST_F(SingleInstanceProcessTest, RunningUpgradeRunIsActivatedNotTerminated) {
  testutil::ChildProcess upgrade(InstallerExe(), L"/upgrade");
  const HWND upgrade_frame = testutil::WaitForWindow(upgrade, kUpgradeFrameTitle, nullptr);
  ASSERT_NE(nullptr, upgrade_frame);
  testutil::ChildProcess second(InstallerExe(), L"");
  ExpectEndsWithoutFrame(second);
  EXPECT_TRUE(upgrade.running());
  EXPECT_EQ(0, QuitInstaller(upgrade, upgrade_frame));
}

TEST_F(SingleInstanceProcessTest, InstancesStartedTogetherLeaveExactlyOneRunning) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    testutil::ChildProcess a(InstallerExe(), L"");
    testutil::ChildProcess b(InstallerExe(), L"");
    ASSERT_TRUE(a.started() && b.started());

    // The survivor is the one that shows a frame; waiting for a's frame ends early when a
    // ends instead.
    HWND frame = testutil::WaitForWindow(a, kSetupFrameTitle, nullptr);
    const bool a_survives = frame != nullptr;
    const testutil::ChildProcess& survivor = a_survives ? a : b;
    const testutil::ChildProcess& ended = a_survives ? b : a;
    if (!a_survives) frame = testutil::WaitForWindow(b, kSetupFrameTitle, nullptr);
    ASSERT_NE(nullptr, frame);

    // The other ends by itself, having activated the survivor; nobody is terminated. It
    // must have ended before the survivor is asked to quit, or it could take its place.
    ExpectEndsWithoutFrame(ended);
    EXPECT_TRUE(survivor.running());
    EXPECT_EQ(0, QuitInstaller(survivor, frame));
  }
}

}  // namespace
}  // namespace setup
