// The hidden frame's messages, with a recording mediator behind a real application object.

#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/installer_app.h"
#include "app/peer_message.h"
#include "engine/ui_engine.h"
#include "setup/install_mediator_interface.h"
#include "testutil/test_pump.h"

namespace setup {
namespace {

// The one message the recording mediator claims in PreTranslate, so tests can tell whether a
// message was offered to the mediator and taken.
constexpr UINT kEngineMessage = WM_APP + 7;

// Counts every call that reaches the mediator. PrepareWorkDir and LoadUIEngine report success.
class RecordingMediator : public IInstallMediator {
 public:
  int PrepareWorkDir() override { return 1; }
  HRESULT LoadUIEngine(HWND) override { return S_OK; }
  // Counts each offer but claims only kEngineMessage, so the application's PreTranslateMessage
  // answers TRUE for that message alone.
  BOOL PreTranslate(MSG* message) override {
    ++pretranslated;
    return message->message == kEngineMessage;
  }
  void ShowUI(HWND) override {}
  void Install() override { ++installs; }
  void Finish(int close_type) override { finishes.push_back(close_type); }
  void Activate() override { ++activations; }

  int pretranslated = 0;
  int installs = 0;
  std::vector<int> finishes;
  int activations = 0;
};

class MainFrameTest : public ::testing::Test {
 protected:
  // The frame is deleted first, then this thread's queue is drained so that timer or posted
  // messages left by one test are not picked up by the next.
  void TearDown() override {
    delete frame_;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // Keeps the frame in frame_ for TearDown. EXPECT rather than ASSERT lets a failed creation still
  // return from the helper.
  HWND CreateFrame(int setup_type) {
    frame_ = new CMainFrame(setup_type);
    EXPECT_TRUE(frame_->CreateHidden());
    return frame_->m_hWnd;
  }

  // A well-formed peer block with key 0, sent synchronously so the return value is the frame's
  // answer.
  LRESULT SendPeerBlock(HWND hwnd, uint32_t command) {
    const PeerBlock block = MakePeerBlock(command, 0);
    COPYDATASTRUCT data = DescribePeerBlock(block);
    return ::SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }

  // Exists before any frame is created. Tests that call SetMediatorForTesting on it route the
  // frame's requests to mediator_.
  CInstallerApp app_;
  RecordingMediator mediator_;
  CMainFrame* frame_ = nullptr;
};

std::wstring TitleOf(HWND hwnd) {
  wchar_t text[64] = {};
  ::GetWindowTextW(hwnd, text, 64);
  return text;
}

TEST_F(MainFrameTest, NormalRunFrameIsHiddenDisabledAndTitledForPeers) {
  const HWND hwnd = CreateFrame(kSetupTypeNormal);
  EXPECT_EQ(L"ZorqSetup_FrameWnd", TitleOf(hwnd));
  // Only the bits of the mask are compared: each must be set, and any other style bit may be
  // either.
  EXPECT_EQ(0x08CF0000u, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)) & 0x08CF0000u);
  EXPECT_FALSE(::IsWindowVisible(hwnd));
  // Having no parent makes the frame a top-level window, which a peer can find by its title.
  EXPECT_EQ(nullptr, ::GetParent(hwnd));
}

TEST_F(MainFrameTest, UpgradeRunFrameHasItsOwnTitle) {
  EXPECT_EQ(L"ZorqUpgrade_FrameWnd", TitleOf(CreateFrame(kSetupTypeUpgrade)));
}

TEST_F(MainFrameTest, InstallRequestRunsTheMediatorOnceThroughTheTimer) {
  app_.SetMediatorForTesting(&mediator_);
  const HWND hwnd = CreateFrame(kSetupTypeNormal);
  // The request is answered with 0 at once, and Install is deferred to the timer.
  EXPECT_EQ(0, ::SendMessageW(hwnd, WM_SETUP_INSTALL, 0, 0));
  EXPECT_EQ(0, mediator_.installs);  // only when the timer fires
  ASSERT_TRUE(testutil::PumpUntil([&] { return mediator_.installs == 1; }));
  // KillTimer fails because the handler already killed kInstallTimerId, so Install runs once and
  // not on every tick.
  EXPECT_FALSE(::KillTimer(hwnd, kInstallTimerId));  // the handler killed it
}

TEST_F(MainFrameTest, FinishAndActivateReachTheMediator) {
  app_.SetMediatorForTesting(&mediator_);
  const HWND hwnd = CreateFrame(kSetupTypeNormal);
  EXPECT_EQ(0, ::SendMessageW(hwnd, WM_SETUP_FINISH, 0, kCloseTypeCancel));
  EXPECT_EQ(0, ::SendMessageW(hwnd, WM_SETUP_FINISH, 0, kCloseTypeStartClient));
  // lParam reaches Finish unchanged and in order, so these are the values of kCloseTypeCancel and
  // kCloseTypeStartClient.
  EXPECT_EQ((std::vector<int>{2, 1}), mediator_.finishes);
  EXPECT_EQ(0, SendPeerBlock(hwnd, kPeerCommandActivate));
  EXPECT_EQ(1, mediator_.activations);
}

TEST_F(MainFrameTest, PeerBlocksAreAnsweredAndShortOnesNeverRead) {
  app_.SetMediatorForTesting(&mediator_);
  const HWND hwnd = CreateFrame(kSetupTypeNormal);
  const auto send = [&](const COPYDATASTRUCT* data) {
    return ::SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(data));
  };

  EXPECT_EQ(kInstallerIdentity, SendPeerBlock(hwnd, kPeerCommandQuery));
  EXPECT_EQ(0, SendPeerBlock(hwnd, 7));
  // A null COPYDATASTRUCT and, below, a full-size block without data are both answered with 0
  // without being read.
  EXPECT_EQ(0, send(nullptr));
  COPYDATASTRUCT no_block = {kPeerDataId, 1028, nullptr};
  EXPECT_EQ(0, send(&no_block));

  // A 4-byte block is enough for the command; the identifier and size are not looked at.
  uint32_t command_only = kPeerCommandQuery;
  COPYDATASTRUCT minimal = {99, sizeof(command_only), &command_only};
  EXPECT_EQ(kInstallerIdentity, send(&minimal));

  // Shorter than the command: reading it would fault on this inaccessible page.
  void* guarded = ::VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(nullptr, guarded);
  // Three bytes is shorter than the four-byte command. The 0 answer, with no access fault, shows
  // the size is checked before lpData is touched.
  COPYDATASTRUCT short_block = {kPeerDataId, 3, guarded};
  EXPECT_EQ(0, send(&short_block));
  ::VirtualFree(guarded, 0, MEM_RELEASE);
  // None of the blocks above was an activation, so the mediator saw none.
  EXPECT_EQ(0, mediator_.activations);
}

TEST_F(MainFrameTest, WithoutMediatorRequestsDoNothingButAreStillAnswered) {
  const HWND hwnd = CreateFrame(kSetupTypeNormal);
  EXPECT_EQ(0, ::SendMessageW(hwnd, WM_SETUP_FINISH, 0, kCloseTypeStartClient));
  EXPECT_EQ(0, SendPeerBlock(hwnd, kPeerCommandActivate));
  EXPECT_EQ(kInstallerIdentity, SendPeerBlock(hwnd, kPeerCommandQuery));
  MSG msg = {hwnd, kEngineMessage, 0, 0, 0, {0, 0}};
  // With no mediator, nothing claims the message, not even kEngineMessage.
  EXPECT_FALSE(app_.PreTranslateMessage(&msg));
}

TEST_F(MainFrameTest, SessionEndIsRefusedAndQuitRequestEndsTheLoop) {
  const HWND hwnd = CreateFrame(kSetupTypeNormal);
  // Answering 0 refuses the session end, and the following WM_ENDSESSION leaves the window alive.
  EXPECT_EQ(0, ::SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0));
  EXPECT_EQ(0, ::SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0));
  EXPECT_TRUE(::IsWindow(hwnd));

  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  // WM_SETUP_QUIT puts WM_QUIT with exit code 0 on this thread's queue.
  EXPECT_EQ(0, ::SendMessageW(hwnd, WM_SETUP_QUIT, 0, 0));
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(0u, msg.wParam);
}

TEST_F(MainFrameTest, EveryMessageIsOfferedToTheMediatorFirst) {
  app_.SetMediatorForTesting(&mediator_);
  const HWND hwnd = CreateFrame(kSetupTypeNormal);
  MSG engine = {hwnd, kEngineMessage, 0, 0, 0, {0, 0}};
  MSG other = {hwnd, WM_NULL, 0, 0, 0, {0, 0}};
  EXPECT_TRUE(app_.PreTranslateMessage(&engine));
  EXPECT_FALSE(app_.PreTranslateMessage(&other));
  // Both messages were offered: the claimed one and the one passed on.
  EXPECT_EQ(2, mediator_.pretranslated);
}

}  // namespace
}  // namespace setup
