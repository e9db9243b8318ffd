/*
 * Tests PumpMessages, PumpTimes and PumpFor against a message-only window. The window's procedure
 * records the wParam of one private message into g_received. SetUp clears that record and makes
 * the window, and TearDown destroys it. The cases check that posted messages are dispatched in
 * order, that none are left behind, and that a pending WM_QUIT stays in the queue for the
 * application's own loop.
 */
#include "util/message_pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace setup {
namespace {

// An offset into the WM_APP range keeps the probe message apart from system messages.
constexpr UINT kProbeMessage = WM_APP + 7;
std::vector<WPARAM> g_received;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbeMessage) {
    g_received.push_back(wParam);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// A message-only window: needs no display.
class MessagePumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = &ProbeProc;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"WorkfilesPumpProbe";
    ::RegisterClassW(&window_class);
    // The HWND_MESSAGE parent makes this a message-only window.
    window_ = ::CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, window_class.hInstance, nullptr);
    ASSERT_NE(nullptr, window_);
  }
  void TearDown() override { ::DestroyWindow(window_); }

  HWND window_ = nullptr;
};

TEST_F(MessagePumpTest, DispatchesEveryPendingMessage) {
  ASSERT_TRUE(::PostMessageW(window_, kProbeMessage, 1, 0));
  ASSERT_TRUE(::PostMessageW(window_, kProbeMessage, 2, 0));
  PumpMessages();
  EXPECT_EQ((std::vector<WPARAM>{1, 2}), g_received);
  MSG left;
  // Nothing is left in the queue once PumpMessages returns.
  EXPECT_FALSE(::PeekMessageW(&left, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessagePumpTest, PumpTimesAndPumpForDispatch) {
  ASSERT_TRUE(::PostMessageW(window_, kProbeMessage, 3, 0));
  PumpTimes(2);
  ASSERT_TRUE(::PostMessageW(window_, kProbeMessage, 4, 0));
  // Even with zero time, PumpFor dispatches the message posted just before it, as the expected {3,
  // 4} shows.
  PumpFor(0);
  EXPECT_EQ((std::vector<WPARAM>{3, 4}), g_received);
}

// The application's loop must still see a quit request that arrives while a long
// operation pumps.
TEST_F(MessagePumpTest, LeavesTheQuitRequestForTheApplicationLoop) {
  ::PostQuitMessage(7);
  PumpMessages();
  MSG quit;
  // Exactly one quit request with exit code 7 survives the pump; the second peek finds none.
  ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(7u, quit.wParam);
  EXPECT_FALSE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace setup
