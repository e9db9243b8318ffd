/*
 * Tests the skinned window wrapper from test_support: modal loops and their return codes,
 * quitting, a second handle made on the same object, caption buttons, client sizing and caption
 * hit testing. Each test builds a TestWindow from a skin file and shows it with CreateShown. Most
 * tests then post mouse messages for ShowModal or MessageLoop to dispatch. on_notify sees the
 * resulting notifications, clicks collects the names of clicked controls, and final_messages is
 * checked as the number of window ends that reached the object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "test_support.h"

namespace duilib_test {
namespace {

// A window whose OnClose refuses the first close request.
class VetoingWindow : public TestWindow {
 public:
  VetoingWindow() : TestWindow(L"modal.xml") {}
  // While vetoes_left is above zero, the request is swallowed: bHandled is set and 0 returned, so
  // TestWindow's close handling never runs. Later requests go to the base.
  LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
    if (vetoes_left > 0) {
      --vetoes_left;
      bHandled = TRUE;
      return 0;
    }
    return TestWindow::OnClose(uMsg, wParam, lParam, bHandled);
  }
  // How many close requests to refuse; the veto test expects it to reach 0.
  int vetoes_left = 1;
};

TEST(WindowTest, ShowModalReturnsTheCodeGivenToClose) {
  TestWindow box(L"modal.xml");
  ASSERT_TRUE(box.CreateShown());
  // Close is called before any loop runs; the request must still end ShowModal's loop, which
  // returns 42 and leaves the object without a handle.
  box.Close(42);
  EXPECT_EQ(42u, box.ShowModal());
  EXPECT_FALSE(box.GetHWND());
  EXPECT_EQ(1, box.final_messages);
}

TEST(WindowTest, ShowModalDisablesTheOwnerWhileItRuns) {
  TestWindow owner(L"layout.xml");
  ASSERT_TRUE(owner.CreateShown());
  TestWindow box(L"modal.xml");
  ASSERT_TRUE(box.CreateShown(owner.GetHWND()));
  // Starts true, so the check fails unless the click handler actually ran and saw a disabled
  // owner.
  bool owner_enabled_during_modal = true;
  box.on_notify = [&](DuiLib::TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender->GetName() == L"btn_yes") {
      // Sampled inside the notification, that is, while ShowModal's loop is still running.
      owner_enabled_during_modal = ::IsWindowEnabled(owner.GetHWND()) != FALSE;
      box.Close(1);
    }
  };
  ::UpdateWindow(box.GetHWND());
  // The window is painted first so the control has its laid-out position; the centre is in client
  // coordinates, as the mouse messages' lParam needs.
  const POINT yes = CenterOf(box.pm().FindControl(L"btn_yes")->GetPos());
  ::PostMessageW(box.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(yes.x, yes.y));
  ::PostMessageW(box.GetHWND(), WM_LBUTTONUP, 0, MAKELPARAM(yes.x, yes.y));
  // The two posted messages wait in the queue until ShowModal's loop dispatches them; the click
  // handler then closes with 1.
  EXPECT_EQ(1u, box.ShowModal());
  EXPECT_FALSE(owner_enabled_during_modal);
  // The owner is enabled again once the loop has ended.
  EXPECT_TRUE(::IsWindowEnabled(owner.GetHWND()));
  EXPECT_EQ(std::vector<std::wstring>{L"btn_yes"}, box.clicks);
}

TEST(WindowTest, TheCloseButtonDismissesWithCancel) {
  TestWindow box(L"modal.xml");
  ASSERT_TRUE(box.CreateShown());
  ::UpdateWindow(box.GetHWND());
  const POINT close = CenterOf(box.pm().FindControl(L"closebtn")->GetPos());
  ::PostMessageW(box.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.x, close.y));
  ::PostMessageW(box.GetHWND(), WM_LBUTTONUP, 0, MAKELPARAM(close.x, close.y));
  // With no on_notify, closebtn alone ends the loop, with IDCANCEL as the code.
  EXPECT_EQ(static_cast<UINT>(IDCANCEL), box.ShowModal());
}

TEST(WindowTest, AVetoedCloseKeepsTheModalLoopRunning) {
  VetoingWindow box;
  ASSERT_TRUE(box.CreateShown());
  // The first request (5) is vetoed and the second (6) goes through, so the loop must survive the
  // first and return 6.
  box.Close(5);
  box.Close(6);
  EXPECT_EQ(6u, box.ShowModal());
  EXPECT_EQ(0, box.vetoes_left);
}

TEST(WindowTest, QuitEndsTheModalLoopAndReachesTheOuterLoop) {
  TestWindow box(L"modal.xml");
  ASSERT_TRUE(box.CreateShown());
  ::PostQuitMessage(3);
  // A quit posted before the loop ends it at once with 0 rather than the quit code.
  EXPECT_EQ(0u, box.ShowModal());
  EXPECT_TRUE(::IsWindow(box.GetHWND()));  // the window stays; only the loop ended
  MSG msg;
  // The loop puts WM_QUIT back with its code 3, so an outer loop also ends.
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(3u, msg.wParam);
}

TEST(WindowTest, MessageLoopRunsUntilQuit) {
  TestWindow window(L"modal.xml");
  ASSERT_TRUE(window.CreateShown());
  ::UpdateWindow(window.GetHWND());
  window.on_notify = [](DuiLib::TNotifyUI& msg) {
    // Any click ends MessageLoop, which has no close code of its own.
    if (msg.sType == DUI_MSGTYPE_CLICK) ::PostQuitMessage(0);
  };
  const POINT no = CenterOf(window.pm().FindControl(L"btn_no")->GetPos());
  ::PostMessageW(window.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(no.x, no.y));
  ::PostMessageW(window.GetHWND(), WM_LBUTTONUP, 0, MAKELPARAM(no.x, no.y));
  DuiLib::CPaintManagerUI::MessageLoop();
  EXPECT_EQ(std::vector<std::wstring>{L"btn_no"}, window.clicks);
}

// A window object that gets a second handle while the first is open moves to the new
// one; the first stays a plain window whose paints are validated and whose end reaches
// neither the object nor the new handle's controls.
TEST(WindowTest, ASecondHandleTakesOverTheObjectAndTheFirstStaysInert) {
  TestWindow window(L"modal.xml");
  const HWND first = window.CreateShown();
  ASSERT_TRUE(first);
  // Created again on the same object while the first handle is still open.
  const HWND second = window.CreateShown();
  ASSERT_TRUE(second);
  ASSERT_NE(first, second);
  EXPECT_EQ(second, window.GetHWND());

  for (HWND hwnd : {first, second}) {
    ::InvalidateRect(hwnd, nullptr, FALSE);
    ::UpdateWindow(hwnd);
    // An update region left after UpdateWindow would mean that handle's paints go unvalidated.
    EXPECT_FALSE(::GetUpdateRect(hwnd, nullptr, FALSE)) << (hwnd == first ? "first" : "second");
  }

  ::DestroyWindow(first);
  // The first handle's end must not count as the object's end.
  EXPECT_EQ(0, window.final_messages);
  EXPECT_EQ(second, window.GetHWND());
  ASSERT_TRUE(window.pm().FindControl(L"btn_yes"));
  // The controls found through pm() belong to the second handle, so the click goes there.
  ClickAt(second, CenterOf(window.pm().FindControl(L"btn_yes")->GetPos()));
  EXPECT_EQ(std::vector<std::wstring>{L"btn_yes"}, window.clicks);

  ::DestroyWindow(second);
  EXPECT_EQ(1, window.final_messages);
  EXPECT_FALSE(window.GetHWND());
}

// The earlier handle may outlive the object; it keeps its default handling.
TEST(WindowTest, AnEarlierHandleOutlivesItsWindowObject) {
  auto window = std::make_unique<TestWindow>(L"modal.xml");
  const HWND first = window->CreateShown();
  ASSERT_TRUE(first);
  ASSERT_TRUE(window->CreateShown());
  // The object is destroyed while its earlier handle is still open.
  window.reset();
  ASSERT_TRUE(::IsWindow(first));
  ::InvalidateRect(first, nullptr, FALSE);
  ::UpdateWindow(first);
  EXPECT_FALSE(::GetUpdateRect(first, nullptr, FALSE));
  ::PostMessageW(first, WM_CLOSE, 0, 0);
  // Default WM_CLOSE handling destroys the window; PumpUntil dispatches messages until it is gone.
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(first); }));
}

// The modal loop belongs to its handle even when the object has moved on meanwhile.
TEST(WindowTest, ShowModalEndsWithItsOwnHandleAfterASecondOneWasMade) {
  TestWindow owner(L"layout.xml");
  ASSERT_TRUE(owner.CreateShown());
  TestWindow box(L"modal.xml");
  const HWND first = box.CreateShown(owner.GetHWND());
  ASSERT_TRUE(first);
  HWND second = nullptr;
  bool made = false;
  // Runs once, on the first click: it moves the object to a new handle, then posts WM_CLOSE with 7
  // to the handle the loop runs for.
  box.on_notify = [&](DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || made) return;
    made = true;
    second = box.CreateShown(owner.GetHWND());
    ::PostMessageW(first, WM_CLOSE, 7, 0);
  };
  ::UpdateWindow(first);
  const POINT yes = CenterOf(box.pm().FindControl(L"btn_yes")->GetPos());
  ::PostMessageW(first, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(yes.x, yes.y));
  ::PostMessageW(first, WM_LBUTTONUP, 0, MAKELPARAM(yes.x, yes.y));
  // The loop belongs to first, so it returns the WM_CLOSE wParam 7, even though GetHWND now
  // answers second.
  EXPECT_EQ(7u, box.ShowModal());
  EXPECT_FALSE(::IsWindow(first));
  ASSERT_TRUE(second);
  EXPECT_EQ(second, box.GetHWND());
  EXPECT_TRUE(::IsWindowEnabled(owner.GetHWND()));
  // first ended after the object had moved on, so nothing reached the object.
  EXPECT_EQ(0, box.final_messages);
}

TEST(WindowTest, CaptionButtonsMaximiseAndRestore) {
  TestWindow window(L"modal.xml");
  ASSERT_TRUE(window.CreateShown());
  ::UpdateWindow(window.GetHWND());
  // The assertions follow at once, so ClickAt is expected to deliver the click before it returns.
  ClickAt(window.GetHWND(), CenterOf(window.pm().FindControl(L"maxbtn")->GetPos()));
  EXPECT_TRUE(::IsZoomed(window.GetHWND()));
  EXPECT_FALSE(window.pm().FindControl(L"maxbtn")->IsVisible());
  EXPECT_TRUE(window.pm().FindControl(L"restorebtn")->IsVisible());
  ::UpdateWindow(window.GetHWND());
  ClickAt(window.GetHWND(), CenterOf(window.pm().FindControl(L"restorebtn")->GetPos()));
  EXPECT_FALSE(::IsZoomed(window.GetHWND()));
  EXPECT_TRUE(window.pm().FindControl(L"maxbtn")->IsVisible());
}

TEST(WindowTest, CentresAndResizesItsClientArea) {
  TestWindow window(L"modal.xml");
  ASSERT_TRUE(window.CreateShown());
  window.ResizeClient(350, 200);
  RECT client;
  ::GetClientRect(window.GetHWND(), &client);
  EXPECT_EQ(350, client.right);
  EXPECT_EQ(200, client.bottom);
  // -1 in both directions keeps the current client size.
  window.ResizeClient(-1, -1);  // keeps the size, also without a frame
  ::GetClientRect(window.GetHWND(), &client);
  EXPECT_EQ(350, client.right);

  window.CenterWindow();
  RECT rc;
  ::GetWindowRect(window.GetHWND(), &rc);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(window.GetHWND(), MONITOR_DEFAULTTONEAREST), &monitor);
  // Both centres are halved in integers, so a difference of 1 is allowed.
  EXPECT_NEAR((monitor.rcWork.left + monitor.rcWork.right) / 2, (rc.left + rc.right) / 2, 1);
  EXPECT_NEAR((monitor.rcWork.top + monitor.rcWork.bottom) / 2, (rc.top + rc.bottom) / 2, 1);
}

TEST(WindowTest, TheSkinCaptionDragsTheWindow) {
  TestWindow window(L"modal.xml");
  ASSERT_TRUE(window.CreateShown());
  ::UpdateWindow(window.GetHWND());
  RECT rc;
  ::GetWindowRect(window.GetHWND(), &rc);
  auto hit = [&](POINT client) {
    // Adds the window's top-left to a client point, treating the client area as starting at the
    // window's corner, and sends the screen point as WM_NCHITTEST would get it.
    return window.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rc.left + client.x, rc.top + client.y));
  };
  EXPECT_EQ(HTCAPTION, hit(POINT{20, 10}));  // the caption label
  EXPECT_EQ(HTCLIENT, hit(CenterOf(window.pm().FindControl(L"closebtn")->GetPos())));
  // A point below the caption strip counts as client, not drag area.
  EXPECT_EQ(HTCLIENT, hit(POINT{20, 100}));  // below the caption
}

}  // namespace
}  // namespace duilib_test
