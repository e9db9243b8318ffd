#include "setup/answering_wait.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace setup {
namespace {

constexpr UINT kAsk = WM_APP + 7;
constexpr DWORD kBoundMs = 30000;

LRESULT CALLBACK Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kAsk) return 42;
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// The work asks this thread's window and only ends once it got the answer (or after a
// generous bound): without messages dispatched meanwhile the answer would never come.
TEST(AnsweringWaitTest, WindowsOfThisThreadAnswerWhileTheWorkRuns) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = &Answer;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"ZorqAnsweringWaitTest";
  ::RegisterClassW(&window_class);
  const HWND window = ::CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0,
                                        HWND_MESSAGE, nullptr, window_class.hInstance, nullptr);
  ASSERT_NE(nullptr, window);

  DWORD_PTR answer = 0;
  LRESULT sent = 0;
  DWORD worker_thread = 0;
  RunWhileDispatching([&] {
    worker_thread = ::GetCurrentThreadId();
    sent = ::SendMessageTimeoutW(window, kAsk, 0, 0, SMTO_NORMAL, kBoundMs, &answer);
  });
  ::DestroyWindow(window);

  EXPECT_NE(0, sent);
  EXPECT_EQ(42u, answer);
  EXPECT_NE(::GetCurrentThreadId(), worker_thread);
}

}  // namespace
}  // namespace setup
