// The application object's run: InitInstance, Run, ExitInstance as AfxWinMain drives them.

#include <afxdisp.h>
#include <afxwin.h>
#include <afxwinappex.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three private message numbers above WM_APP: kHandled reaches the frame's message map, kSwallowed
// is caught by the application's PreTranslateMessage before dispatch, and kUntouched is never read
// by any loop.
constexpr UINT kHandled = WM_APP + 10;
constexpr UINT kSwallowed = WM_APP + 11;
constexpr UINT kUntouched = WM_APP + 12;

// Points at the running test's event list only in the loop test, and TearDown resets it. The frame
// handlers write through it, so it must be set before the frame gets messages.
std::vector<std::wstring>* g_events = nullptr;

class EventFrame : public CFrameWnd {
 protected:
  afx_msg LRESULT OnHandled(WPARAM, LPARAM) {
    g_events->push_back(L"handled");
    return 0;
  }
  afx_msg LRESULT OnSwallowed(WPARAM, LPARAM) {
    // This entry would appear only if a kSwallowed message got past PreTranslateMessage. The loop
    // test expects it never to appear.
    g_events->push_back(L"dispatched swallowed");
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(EventFrame, CFrameWnd)
  ON_MESSAGE(kHandled, &EventFrame::OnHandled)
  ON_MESSAGE(kSwallowed, &EventFrame::OnSwallowed)
END_MESSAGE_MAP()
// clang-format on

// Records the order of the run. With a frame, InitInstance posts two messages and a quit
// with code 5; PreTranslateMessage swallows one of them.
class ScriptedApp : public CWinAppEx {
 public:
  // init_result is what InitInstance answers. exit_code replaces ExitInstance's result unless it
  // is negative; then the base result, the loop's quit code, is kept.
  ScriptedApp(BOOL init_result, bool with_frame, int exit_code)
      : CWinAppEx(TRUE),
        init_result_(init_result),
        with_frame_(with_frame),
        exit_code_(exit_code) {}

  BOOL InitInstance() override {
    events.push_back(L"init");
    AfxEnableControlContainer();
    SetRegistryKey(L"ZorqTest");
    if (with_frame_) {
      auto* frame = new EventFrame;
      m_pMainWnd = frame;
      // A failed Create answers FALSE, so Run is skipped. The posts below queue kSwallowed, then
      // kHandled, and WM_QUIT with 5 is retrieved after both.
      if (!frame->Create(nullptr, L"scripted", WS_OVERLAPPEDWINDOW)) return FALSE;
      ::PostMessageW(frame->m_hWnd, kSwallowed, 0, 0);
      ::PostMessageW(frame->m_hWnd, kHandled, 0, 0);
      ::PostQuitMessage(5);
    }
    return init_result_;
  }
  int Run() override {
    events.push_back(L"run");
    // Kept so a test can check that the loop's own result equals the quit code.
    run_result = CWinAppEx::Run();
    return run_result;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == kSwallowed) {
      events.push_back(L"swallowed");
      return TRUE;
    }
    return CWinAppEx::PreTranslateMessage(msg);
  }
  int ExitInstance() override {
    events.push_back(L"exit");
    // The frame is deleted before the base ExitInstance runs. Its destructor detaches before
    // destroying the window, so PostNcDestroy does not delete it a second time and no further quit
    // is posted.
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    const int base = CWinAppEx::ExitInstance();
    return exit_code_ < 0 ? base : exit_code_;
  }

  std::vector<std::wstring> events;
  // -100 shows that Run was never called.
  int run_result = -100;

 private:
  BOOL init_result_;
  bool with_frame_;
  int exit_code_;
};

class WinAppTest : public ::testing::Test {
 protected:
  // Clears the global and drains this thread's queue, so leftover posted messages such as
  // kUntouched or an unread WM_QUIT do not reach the next test.
  void TearDown() override {
    g_events = nullptr;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
};

TEST_F(WinAppTest, FailedInitInstanceSkipsRunButStillExits) {
  ScriptedApp app(FALSE, false, 7);
  ASSERT_EQ(&app, AfxGetApp());
  // InitInstance answers FALSE, so Run is skipped and AfxWinMain returns ExitInstance's exit_code,
  // 7.
  EXPECT_EQ(7, AfxWinMain(::GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW));
  EXPECT_EQ((std::vector<std::wstring>{L"init", L"exit"}), app.events);
  EXPECT_EQ(L"ZorqTest", app.registry_key());
  EXPECT_TRUE(app.m_bResourceSmartUpdate);
}

TEST_F(WinAppTest, RunWithoutMainWindowEndsAtOnce) {
  // Without a frame, Run returns at once. exit_code -1 lets the base quit code through, which the
  // test expects to be 0.
  ScriptedApp app(TRUE, false, -1);
  // A pending message stays pending: the loop never ran.
  ASSERT_TRUE(::PostThreadMessageW(::GetCurrentThreadId(), kUntouched, 0, 0));
  EXPECT_EQ(0, AfxWinMain(::GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW));
  EXPECT_EQ((std::vector<std::wstring>{L"init", L"run", L"exit"}), app.events);
  MSG msg;
  EXPECT_TRUE(::PeekMessageW(&msg, nullptr, kUntouched, kUntouched, PM_REMOVE));
}

TEST_F(WinAppTest, LoopOffersEveryMessageFirstAndEndsWithTheQuitCode) {
  ScriptedApp app(TRUE, true, -1);
  g_events = &app.events;
  // Trace: Run pulls kSwallowed, which the app swallows, then kHandled, dispatched to OnHandled,
  // then WM_QUIT with wParam 5. ExitInstance's base returns that 5 because exit_code is -1.
  EXPECT_EQ(5, AfxWinMain(::GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW));
  EXPECT_EQ(5, app.run_result);
  EXPECT_EQ((std::vector<std::wstring>{L"init", L"run", L"swallowed", L"handled", L"exit"}),
            app.events);
}

}  // namespace
