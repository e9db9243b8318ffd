/*
 * Tests SendToTitledWindows against hidden popup windows of a private class whose procedure counts
 * the probe messages each window receives in a map. SetUp registers the class and points the
 * global counter at the fixture's map, Make creates a window and records it, and TearDown destroys
 * every recorded window before clearing the global. The cases check exact, case-sensitive title
 * matching, the parent filter, that posted probes arrive only once the queue is dispatched, and
 * that empty or null titles address nothing.
 */
#include "app/titled_windows.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "testutil/test_pump.h"

namespace setup {
namespace {

constexpr UINT kProbe = WM_APP + 3;

// Must point at a live map whenever a probe is dispatched, because CountingProc dereferences it
// without a check; SetUp and TearDown bracket that span.
std::map<HWND, int>* g_received = nullptr;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) {
    // operator[] inserts zero for a window seen for the first time, so its first probe leaves a
    // count of 1.
    ++(*g_received)[hwnd];
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Hidden top-level windows that count the probes they receive.
class TitledWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received = &received_;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    // The result is not checked, so when an earlier test's SetUp already registered the class,
    // that registration stays in use.
    wc.lpszClassName = L"ZorqTitledWindowsTest";
    ::RegisterClassW(&wc);
  }
  void TearDown() override {
    for (HWND hwnd : windows_) ::DestroyWindow(hwnd);
    g_received = nullptr;
  }

  HWND Make(const wchar_t* title, HWND owner = nullptr) {
    // WS_POPUP without WS_VISIBLE keeps the window hidden, and passing `owner` as the parent makes
    // the popup owned by it.
    const HWND hwnd = ::CreateWindowExW(0, L"ZorqTitledWindowsTest", title, WS_POPUP, 0, 0, 10, 10,
                                        owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(nullptr, hwnd);
    windows_.push_back(hwnd);
    return hwnd;
  }

  std::map<HWND, int> received_;
  std::vector<HWND> windows_;
};

TEST_F(TitledWindowsTest, ReachesEveryWindowWithExactlyThatTitle) {
  const HWND owner = Make(L"ZorqTitledOwner");
  const HWND plain = Make(L"ZorqTitled");
  // GetParent reports the owner of an owned popup, which the parent-filter step below relies on.
  const HWND owned = Make(L"ZorqTitled", owner);
  const HWND other_case = Make(L"zorqtitled");
  const HWND longer = Make(L"ZorqTitled ");

  SendToTitledWindows(L"ZorqTitled", kProbe, 0, 0, true, nullptr);
  EXPECT_EQ(1, received_[plain]);
  EXPECT_EQ(1, received_[owned]);
  EXPECT_EQ(0, received_[other_case]);
  EXPECT_EQ(0, received_[longer]);
  // The owner's title differs from the searched one, so it gets nothing.
  EXPECT_EQ(0, received_[owner]);

  // With a parent filter only the window under that parent is addressed.
  SendToTitledWindows(L"ZorqTitled", kProbe, 0, 0, true, owner);
  // With the filter set, `plain` has no parent and is skipped, so its count stays 1 while `owned`
  // goes from 1 to 2.
  EXPECT_EQ(1, received_[plain]);
  EXPECT_EQ(2, received_[owned]);
}

TEST_F(TitledWindowsTest, PostedMessagesArriveLaterAndEmptyTitlesReachNothing) {
  const HWND plain = Make(L"ZorqTitled");
  const HWND untitled = Make(L"");

  SendToTitledWindows(L"ZorqTitled", kProbe, 0, 0, false, nullptr);
  // PostMessageW only queues the probe, so the procedure has not run yet.
  EXPECT_EQ(0, received_[plain]);
  ASSERT_TRUE(testutil::PumpUntil([&] { return received_[plain] == 1; }));

  // Both calls return at the title check before any window is enumerated, so the untitled window
  // stays at 0 and `plain` keeps its single probe.
  SendToTitledWindows(L"", kProbe, 0, 0, true, nullptr);
  SendToTitledWindows(nullptr, kProbe, 0, 0, true, nullptr);
  EXPECT_EQ(0, received_[untitled]);
  EXPECT_EQ(1, received_[plain]);
}

}  // namespace
}  // namespace setup
