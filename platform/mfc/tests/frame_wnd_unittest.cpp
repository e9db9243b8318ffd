// Frames of the framework stand-in: creation, message-map dispatch, self-deletion.

#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil/test_pump.h"

namespace {

// A private message, routed only through the ON_MESSAGE entries.
constexpr UINT kPing = WM_APP + 1;

// Longer titles are cut to the 256-character buffer.
std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  ::GetWindowTextW(hwnd, text, 256);
  return text;
}

// What a frame saw, kept outside the object because frames delete themselves.
struct FrameLog {
  HWND hwnd_in_create = nullptr;
  std::vector<UINT_PTR> timers;
  int destroys = 0;
  bool deleted = false;
};

class RecordingFrame : public CFrameWnd {
 public:
  explicit RecordingFrame(FrameLog* log, bool refuse_create = false)
      : log_(log), refuse_create_(refuse_create) {}
  // Records deletion in the log, which outlives the frame when PostNcDestroy deletes it.
  ~RecordingFrame() override { log_->deleted = true; }

 protected:
  // Records m_hWnd during WM_CREATE, showing the handle is attached before creation finishes;
  // returning -1 makes creation fail.
  afx_msg int OnCreate(LPCREATESTRUCTW cs) {
    log_->hwnd_in_create = m_hWnd;
    if (refuse_create_ || CFrameWnd::OnCreate(cs) == -1) return -1;
    SetWindowText(L"Renamed in WM_CREATE");
    return 0;
  }
  afx_msg void OnDestroy() {
    ++log_->destroys;
    CFrameWnd::OnDestroy();
  }
  afx_msg void OnTimer(UINT_PTR id) { log_->timers.push_back(id); }
  // Answers lParam + 1; DerivedFrame's entry answers lParam + 100 instead.
  afx_msg LRESULT OnPing(WPARAM, LPARAM lParam) { return lParam + 1; }

  FrameLog* log_;
  bool refuse_create_;

  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(RecordingFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_MESSAGE(kPing, &RecordingFrame::OnPing)
END_MESSAGE_MAP()
// clang-format on

class DerivedFrame : public RecordingFrame {
 public:
  using RecordingFrame::RecordingFrame;

 protected:
  afx_msg LRESULT OnPing(WPARAM, LPARAM lParam) { return lParam + 100; }

  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(DerivedFrame, RecordingFrame)
  ON_MESSAGE(kPing, &DerivedFrame::OnPing)
END_MESSAGE_MAP()
// clang-format on

constexpr DWORD kHiddenDisabled = WS_OVERLAPPEDWINDOW | WS_DISABLED;

TEST(FrameWndTest, CreatesOfDefaultClassAndRoutesCreateToTheObject) {
  FrameLog log;
  auto* frame = new RecordingFrame(&log);
  // The style leaves the frame hidden and disabled, so it neither shows nor takes input.
  ASSERT_TRUE(frame->Create(nullptr, L"Original", kHiddenDisabled));
  const HWND hwnd = frame->m_hWnd;

  wchar_t class_name[64] = {};
  ::GetClassNameW(hwnd, class_name, 64);
  EXPECT_STREQ(L"AfxFrameOrView", class_name);
  EXPECT_EQ(hwnd, log.hwnd_in_create);
  EXPECT_EQ(L"Renamed in WM_CREATE", TextOf(hwnd));
  EXPECT_FALSE(::IsWindowVisible(hwnd));
  EXPECT_FALSE(::IsWindowEnabled(hwnd));

  // Deleting the object destroys its window; the derived handlers are no longer reached.
  delete frame;
  EXPECT_FALSE(::IsWindow(hwnd));
  // By the time ~CWnd destroys the window, the object no longer receives its messages, so
  // OnDestroy is never counted.
  EXPECT_EQ(0, log.destroys);
}

TEST(FrameWndTest, MostDerivedEntryWinsAndUnmappedMessagesGetDefaultHandling) {
  FrameLog base_log, derived_log;
  auto* base = new RecordingFrame(&base_log);
  auto* derived = new DerivedFrame(&derived_log);
  ASSERT_TRUE(base->Create(nullptr, L"base", kHiddenDisabled));
  ASSERT_TRUE(derived->Create(nullptr, L"derived", kHiddenDisabled));

  // For lParam 5, the base map gives 6 and the derived map 105.
  EXPECT_EQ(6, ::SendMessageW(base->m_hWnd, kPing, 0, 5));
  EXPECT_EQ(105, ::SendMessageW(derived->m_hWnd, kPing, 0, 5));
  // Entries of the base map still apply to the derived class (WM_CREATE renamed it).
  EXPECT_EQ(L"Renamed in WM_CREATE", TextOf(derived->m_hWnd));
  // No map has WM_GETTEXTLENGTH, so default handling answers the title's length.
  EXPECT_EQ(static_cast<LRESULT>(wcslen(L"Renamed in WM_CREATE")),
            ::SendMessageW(derived->m_hWnd, WM_GETTEXTLENGTH, 0, 0));

  // Destroying the window deletes the frame through PostNcDestroy; OnDestroy from the base map ran
  // once on the way.
  ASSERT_TRUE(derived->DestroyWindow());
  EXPECT_TRUE(derived_log.deleted);
  EXPECT_EQ(1, derived_log.destroys);
  delete base;
}

TEST(FrameWndTest, RefusedCreationFailsAndTheFrameDeletesItself) {
  FrameLog log;
  auto* frame = new RecordingFrame(&log, /*refuse_create=*/true);
  // The frame had already received messages when it refused, so it deleted itself before Create
  // returned; only the log may be read afterwards.
  EXPECT_FALSE(frame->Create(nullptr, L"refused", kHiddenDisabled));
  EXPECT_TRUE(log.deleted);
  EXPECT_TRUE(::IsWindow(log.hwnd_in_create) == FALSE);
}

TEST(FrameWndTest, ExtendedStyleEnableAndTimers) {
  FrameLog log;
  auto* frame = new RecordingFrame(&log);
  ASSERT_TRUE(frame->Create(nullptr, L"timers", kHiddenDisabled));
  const HWND hwnd = frame->m_hWnd;

  EXPECT_TRUE(frame->ModifyStyleEx(0, WS_EX_TRANSPARENT));
  // The bit is already set, so nothing changes and FALSE comes back.
  EXPECT_FALSE(frame->ModifyStyleEx(0, WS_EX_TRANSPARENT));  // nothing left to change
  EXPECT_TRUE(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  frame->EnableWindow(TRUE);
  EXPECT_TRUE(::IsWindowEnabled(hwnd));

  // SetTimer answers the given id; PumpUntil dispatches messages until a WM_TIMER has reached
  // OnTimer.
  ASSERT_EQ(4096u, frame->SetTimer(4096, 10, nullptr));
  ASSERT_TRUE(testutil::PumpUntil([&] { return !log.timers.empty(); }));
  EXPECT_EQ(4096u, log.timers.front());
  EXPECT_TRUE(frame->KillTimer(4096));
  // The timer is already gone, so the second kill fails.
  EXPECT_FALSE(frame->KillTimer(4096));
  delete frame;
}

class BareApp : public CWinApp {};

TEST(FrameWndTest, LosingTheMainWindowEndsTheLoopAndForgetsIt) {
  BareApp app;
  FrameLog log;
  auto* frame = new RecordingFrame(&log);
  // Made the main window before Create, as CreateEx's comment asks.
  app.m_pMainWnd = frame;
  ASSERT_TRUE(frame->Create(nullptr, L"main", kHiddenDisabled));

  ::SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);  // default handling destroys the window

  // Expects the window's end to delete the frame, clear m_pMainWnd and post WM_QUIT with 0.
  EXPECT_TRUE(log.deleted);
  EXPECT_EQ(nullptr, app.m_pMainWnd);
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(0u, msg.wParam);
}

}  // namespace
