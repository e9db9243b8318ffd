// Real Installer.exe runs: the frame of each run mode, its answers, and the modes that
// end without a frame.

#include <gtest/gtest.h>

#include <string>

#include "app/peer_message.h"
#include "app/tests/installer_process.h"
#include "engine/ui_engine.h"
#include "testutil/test_files.h"

namespace setup {
namespace {

// Each run starts from a machine without an installation.
class RunModesProcessTest : public ::testing::Test {
 protected:
  // The fixture member is built before SetUp, so a failed set-aside stops the test before any
  // installer runs.
  void SetUp() override { ASSERT_TRUE(state_.clean()); }

 private:
  // Destroyed after the test, which removes what the runs left and puts the saved state back.
  CleanInstallState state_;
};

TEST_F(RunModesProcessTest, FrameIsTitledByTheRunModeHiddenAndRefusesTheSessionEnd) {
  const struct {
    const wchar_t* arguments;
    const wchar_t* title;
  } kCases[] = {
      {L"", kSetupFrameTitle},
      {L"/upgrade", kUpgradeFrameTitle},
      {L"-s", kSetupFrameTitle},
      {L"/upgrade /", kSetupFrameTitle},
      {L"runas /upgrade", kUpgradeFrameTitle},
  };
  for (const auto& test : kCases) {
    // Names the failing argument string in the assertion output.
    SCOPED_TRACE(testing::PrintToString(std::wstring(test.arguments)));
    testutil::ChildProcess installer(InstallerExe(), test.arguments);
    ASSERT_TRUE(installer.started());
    // Uses WaitForWindow, not WaitForShownWindow, because the frame stays hidden.
    const HWND frame = testutil::WaitForWindow(installer, test.title, nullptr);
    ASSERT_NE(nullptr, frame);
    EXPECT_FALSE(::IsWindowVisible(frame));
    EXPECT_TRUE(::IsWindowEnabled(frame));
    EXPECT_TRUE(::GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_TRANSPARENT);

    // Starts at 1 so that the expected 0 can only come from the frame's answer.
    DWORD_PTR answer = 1;
    ASSERT_TRUE(
        ::SendMessageTimeoutW(frame, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer));
    EXPECT_EQ(0u, answer);
    // Refusing the session end leaves the installer running, and it then quits with code 0.
    EXPECT_TRUE(installer.running());
    EXPECT_EQ(0, QuitInstaller(installer, frame));
  }
}

TEST_F(RunModesProcessTest, FrameAnswersPeersAndEngineRequestsWithoutAMediator) {
  testutil::ChildProcess installer(InstallerExe(), L"");
  const HWND frame = testutil::WaitForWindow(installer, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, frame);

  // The key carried in the query does not change the identity answered.
  EXPECT_EQ(kInstallerIdentity, SendPeerCommand(frame, kPeerCommandQuery, 43981));
  EXPECT_EQ(0, SendPeerCommand(frame, kPeerCommandActivate, 0));
  EXPECT_EQ(0, SendPeerCommand(frame, 1, 0));
  // Two bytes is shorter than the command, so the block is answered with 0.
  const uint16_t too_short = 256;
  const COPYDATASTRUCT short_block = {kPeerDataId, sizeof(too_short),
                                      const_cast<uint16_t*>(&too_short)};
  EXPECT_EQ(0, SendCopyData(frame, &short_block));

  // Requests that would reach a mediator do nothing; the frame goes on serving.
  DWORD_PTR answer = 1;
  EXPECT_TRUE(::SendMessageTimeoutW(frame, WM_SETUP_INSTALL, 0, 0, SMTO_NORMAL, 10000, &answer));
  // A successful timed send with answer 0 shows the frame is still serving after each request.
  EXPECT_EQ(0u, answer);
  EXPECT_TRUE(::SendMessageTimeoutW(frame, WM_SETUP_FINISH, 0, kCloseTypeStartClient, SMTO_NORMAL,
                                    10000, &answer));
  EXPECT_EQ(0u, answer);
  EXPECT_EQ(kInstallerIdentity, SendPeerCommand(frame, kPeerCommandQuery, 0));
  EXPECT_EQ(0, QuitInstaller(installer, frame));
}

TEST_F(RunModesProcessTest, KillAndSelfEndAfterTheSingleInstanceStepWithoutAFrame) {
  for (const wchar_t* arguments : {L"/upgrade -k", L"/self", L"-kill"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(arguments)));
    testutil::ChildProcess installer(InstallerExe(), arguments);
    ASSERT_TRUE(installer.started());
    // Both results start at the opposite of what is expected, so the test passes only if the call
    // sets them.
    DWORD code = 1;
    bool showed_frame = true;
    ASSERT_TRUE(WaitForExitWithoutFrame(installer, 60000, &code, &showed_frame));
    EXPECT_FALSE(showed_frame);
    EXPECT_EQ(0u, code);
  }
}

}  // namespace
}  // namespace setup
