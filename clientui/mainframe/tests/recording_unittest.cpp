// The screen-recording panel's states, its blinking stop button and the tips popup.
#include <algorithm>
#include <cstdlib>

#include "main_frame_fixture.h"
#include "testutil/test_files.h"

namespace mainframe_test {
namespace {

// Every test starts with the main frame open and the calls made while opening cleared, so each
// expectation lists only what the test itself caused.
class RecordingTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    Open();
    client_.calls.clear();
  }
  // Starts recording the way a user does when the prompt is on: open the panel, then confirm it.
  void StartThroughThePanel() {
    Click(L"ui_elem_start_scrrec");
    Click(L"ui_btn_scr_rec_start_yes");
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& call : client_.calls) {
      // A prefix test that keeps only the event calls and cuts 20 characters, the name plus its
      // space, so "OnScreenRecordEvent 1" becomes "1".
      if (call.rfind("OnScreenRecordEvent", 0) == 0) events.push_back(call.substr(20));
    }
    return events;
  }
};

TEST_F(RecordingTest, WithoutThePromptRecordingStartsAtOnce) {
  // With the prompt off, one click reports event 1 and goes straight to the stop button, with no
  // event 0 and no panel.
  client_.record_prompt = false;
  Click(L"ui_elem_start_scrrec");
  EXPECT_EQ(std::vector<std::string>{"OnScreenRecordEvent 1"}, client_.calls);
  EXPECT_FALSE(Shown(L"ui_elem_scr_pre"));
  EXPECT_FALSE(Shown(L"ui_elem_start_scrrec"));
  EXPECT_TRUE(Shown(L"ui_elem_stop_scrrec"));
}

TEST_F(RecordingTest, ThePanelAsksForTheFolderAndTheReminder) {
  Click(L"ui_elem_start_scrrec");
  EXPECT_EQ(std::vector<std::string>{"OnScreenRecordEvent 0"}, client_.calls);
  EXPECT_TRUE(Shown(L"ui_elem_scr_pre"));
  // While the panel is up, other layered child windows are not allowed; confirming allows them
  // again.
  EXPECT_FALSE(facade_->IsAllowedOtherChildLayered());
  EXPECT_STREQ(L"C:\\Recordings\\", Control(L"ui_edit_scr_rec_findir")->GetText().GetData());

  client_.calls.clear();
  Click(L"ui_btn_scr_rec_start_yes");
  // Confirming reports the reminder choice, then the folder from the box, then event 1, in this
  // order.
  EXPECT_EQ(
      std::vector<std::string>({"OnRecordReminderChoice 1", "OnRecordFolderChosen C:\\Recordings\\",
                                "OnScreenRecordEvent 1"}),
      client_.calls);
  EXPECT_FALSE(Shown(L"ui_elem_scr_pre"));
  EXPECT_FALSE(Shown(L"ui_elem_start_scrrec"));
  EXPECT_TRUE(Shown(L"ui_elem_stop_scrrec"));
  EXPECT_TRUE(facade_->IsAllowedOtherChildLayered());
  // Returns recording to idle so the start button can open the panel again.
  facade_->ResetScrWithErr(nullptr);

  // A checked box: no reminder next time; the box starts unchecked at each opening.
  DuiLib::CMenuWnd::DestroyMenu();
  Click(L"ui_elem_start_scrrec");
  Click(L"ui_ckb_scr_rec_noreminder");
  client_.calls.clear();
  Click(L"ui_btn_scr_rec_start_yes");
  // A checked box reports 0 where the unchecked box reported 1.
  EXPECT_EQ("OnRecordReminderChoice 0", client_.calls.front());
  facade_->ResetScrWithErr(nullptr);
  Click(L"ui_elem_start_scrrec");
  auto* box = static_cast<DuiLib::CCheckBoxUI*>(
      Control(L"ui_ckb_scr_rec_noreminder")->GetInterface(L"CheckBox"));
  // The box was checked at the last opening, yet starts unchecked now.
  EXPECT_FALSE(box->GetCheck());
}

TEST_F(RecordingTest, DecliningOrClosingThePanelGoesBackToIdle) {
  for (const wchar_t* button : {L"ui_btn_scr_rec_start_no", L"ui_btn_scr_rec_close"}) {
    client_.calls.clear();
    Click(L"ui_elem_start_scrrec");
    Click(button);
    // Opening reports 0, and declining or closing reports 2; the frame is then idle with layered
    // children allowed again.
    EXPECT_EQ(std::vector<std::string>({"0", "2"}), Events());
    EXPECT_FALSE(Shown(L"ui_elem_scr_pre"));
    EXPECT_TRUE(Shown(L"ui_elem_start_scrrec"));
    EXPECT_TRUE(facade_->IsAllowedOtherChildLayered());
  }
}

TEST_F(RecordingTest, TheStopButtonBlinksBackAndForthOverTheFrames) {
  StartThroughThePanel();
  auto* stop =
      static_cast<DuiLib::CButtonUI*>(Control(L"ui_elem_stop_scrrec")->GetInterface(L"Button"));
  std::vector<int> frames;
  // Listens after the window's own handler, so it sees each new frame.
  struct Recorder {
    DuiLib::CButtonUI* button;
    std::vector<int>* frames;
    bool OnEvent(void* param) {
      if (static_cast<DuiLib::TEventUI*>(param)->Type != DuiLib::UIEVENT_TIMER) return true;
      const std::wstring image = button->GetNormalImage();
      const size_t at = image.find(L"source='");
      // Reads the number after source=' in the normal image and maps it to a frame. An offset of
      // 258 gives (258 - 166) / 46 = 2, and offsets 166 to 350 give frames 0 to 4.
      frames->push_back((std::wcstol(image.c_str() + at + 8, nullptr, 10) - 166) / 46);
      return true;
    }
  } recorder{stop, &frames};
  // Removed again before frames and the recorder go out of scope, so the delegate never calls a
  // dead recorder.
  stop->OnEvent += DuiLib::MakeDelegate(&recorder, &Recorder::OnEvent);
  // Waits up to 30 seconds for ten timer ticks.
  ASSERT_TRUE(testutil::PumpUntil([&] { return frames.size() >= 10; }, 30000));
  stop->OnEvent -= DuiLib::MakeDelegate(&recorder, &Recorder::OnEvent);
  // One frame at a time, turning only at the ends; ten steps reach both ends.
  bool seen_first = false, seen_last = false;
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_GE(frames[i], 0);
    ASSERT_LE(frames[i], 4);
    seen_first |= frames[i] == 0;
    seen_last |= frames[i] == 4;
    if (i == 0) continue;
    ASSERT_EQ(1, std::abs(frames[i] - frames[i - 1])) << i;
    // A frame equal to the one two steps back means the direction turned, which is allowed only at
    // frame 0 or 4. So 0,1,2,1 fails while 3,4,3 passes.
    if (i >= 2 && frames[i] == frames[i - 2]) {
      ASSERT_TRUE(frames[i - 1] == 0 || frames[i - 1] == 4);
    }
  }
  // Ten frames that step by one and turn only at the ends must cross the whole 0 to 4 range, so
  // both ends appear.
  EXPECT_TRUE(seen_first && seen_last);
}

TEST_F(RecordingTest, StoppingAsksForConfirmationAndShowsTheTips) {
  StartThroughThePanel();
  client_.calls.clear();
  Click(L"ui_elem_stop_scrrec");
  EXPECT_TRUE(Shown(L"ui_elem_scr_stop_cfirm"));
  EXPECT_FALSE(facade_->IsAllowedOtherChildLayered());
  Click(L"ui_btn_scr_rec_stop_no");
  EXPECT_FALSE(Shown(L"ui_elem_scr_stop_cfirm"));
  EXPECT_TRUE(Shown(L"ui_elem_stop_scrrec"));
  Click(L"ui_elem_stop_scrrec");
  Click(L"ui_btn_scr_rec_stop_yes");
  // The first stop click reports 3, declining reports 5, the second stop click reports 3 again,
  // and confirming reports 4.
  EXPECT_EQ(std::vector<std::string>({"3", "5", "3", "4"}), Events());
  EXPECT_TRUE(Shown(L"ui_elem_start_scrrec"));
  EXPECT_FALSE(Shown(L"ui_elem_stop_scrrec"));
  EXPECT_FALSE(Shown(L"ui_elem_scr_stop_cfirm"));

  const std::vector<HWND> menus = OpenMenus();
  ASSERT_EQ(1u, menus.size());
  // The tips popup in the default language is 208 wide, both its main control and its window.
  EXPECT_EQ(208, MenuManager(menus[0])->FindControl(L"main")->GetFixedWidth());
  RECT tips;
  ::GetWindowRect(menus[0], &tips);
  EXPECT_EQ(208, tips.right - tips.left);
  client_.calls.clear();
  ClickIn(menus[0], MenuManager(menus[0])->FindControl(L"ui_btn_scr_ok"));
  ASSERT_TRUE(testutil::PumpUntil([&] { return !client_.calls.empty(); }));
  EXPECT_EQ(std::vector<std::string>{"OnRecordTipsConfirmed"}, client_.calls);
}

TEST_F(RecordingTest, AResetWhileIdleStillReportsAndShowsTheWideEnglishTips) {
  // Switching to language 1033 widens the tips popup to 272.
  facade_->SetCurLang(1033);
  // A reset with an error while nothing records still reports event 4 and opens the tips.
  EXPECT_EQ(0, facade_->ResetScrWithErr("device lost"));
  EXPECT_EQ(std::vector<std::string>{"4"}, Events());
  const std::vector<HWND> menus = OpenMenus();
  ASSERT_EQ(1u, menus.size());
  RECT tips;
  ::GetWindowRect(menus[0], &tips);
  EXPECT_EQ(272, tips.right - tips.left);
  // Centred under the start button, the only one with a place, unless the screen ends first.
  const RECT start = Control(L"ui_elem_start_scrrec")->GetPos();
  // A start button from x=500 to x=580 puts the tips at 500 + (80 - 272) / 2 = 404, two pixels
  // below the button. Min then pulls the left edge back if the 272-pixel window would pass the
  // work area's right edge.
  POINT expected{start.left + (start.right - start.left - 272) / 2, start.bottom + 2};
  ::ClientToScreen(hwnd(), &expected);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
  EXPECT_EQ(std::min(expected.x, monitor.rcWork.right - 272), tips.left);
  EXPECT_EQ(expected.y, tips.top);
  // Sets the UI language back to 2052 after the switch above.
  client_ui::SetUiLanguage(2052);
}

TEST_F(RecordingTest, TheUpdatePromptAlsoKeepsLayeredChildrenAway) {
  EXPECT_TRUE(facade_->IsAllowedOtherChildLayered());
  // The update prompt shows force_update and, like the recording panel, disallows layered children
  // until it is hidden again.
  EXPECT_EQ(0, facade_->SetUpdatePrompt(true));
  EXPECT_TRUE(Shown(L"force_update"));
  EXPECT_FALSE(facade_->IsAllowedOtherChildLayered());
  EXPECT_EQ(0, facade_->SetUpdatePrompt(false));
  EXPECT_TRUE(facade_->IsAllowedOtherChildLayered());
}

}  // namespace
}  // namespace mainframe_test

namespace mainframe_test {
namespace {

// Answers the folder dialog once it shows: OK on the folder it offers, or cancel.
struct FolderDialogAnswer {
  // Set before each round: whether the dialog gets OK or cancel.
  static inline bool ok = false;
  // Set once a dialog was found and answered; the test pumps until it is true.
  static inline bool answered = false;
  // A thread timer callback with no window. The dialog's own message loop dispatches it too, so it
  // can answer the modal dialog while the click is still waiting on it.
  static void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
          wchar_t name[16] = L"";
          ::GetClassNameW(window, name, 16);
          // Class #32770 is the standard dialog class. Only a visible one counts, so the callback
          // keeps trying on each tick until the dialog is on screen.
          if (wcscmp(name, L"#32770") != 0 || !::IsWindowVisible(window)) return TRUE;
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    ::KillTimer(nullptr, timer);
    answered = true;
    ::PostMessageW(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
  }
};

TEST_F(RecordingTest, TheFolderDialogFillsTheFolderBoxUnlessCancelled) {
  Click(L"ui_elem_start_scrrec");
  DuiLib::CControlUI* box = Control(L"ui_edit_scr_rec_findir");
  // Cancel runs first, so the box still holds the client's default folder when OK is tried.
  for (const bool ok : {false, true}) {
    FolderDialogAnswer::ok = ok;
    FolderDialogAnswer::answered = false;
    ::SetTimer(nullptr, 0, 50, &FolderDialogAnswer::Answer);
    // The dialog runs a message loop of its own inside the click: plain posted input
    // here, as the helpers' pumping would wait for a message that loop eats.
    Settle();
    const POINT centre = duilib_test::CenterOf(Control(L"ui_btn_scr_rec_findir")->GetPos());
    ::PostMessageW(hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    ::PostMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    ::PostMessageW(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    // Waits up to 30 seconds for the timer to answer, then drains what the click left behind.
    ASSERT_TRUE(testutil::PumpUntil([] { return FolderDialogAnswer::answered; }, 30000));
    duilib_test::PumpPending();
    const std::wstring text = box->GetText().GetData();
    if (!ok) {
      EXPECT_EQ(client_.default_folder, text);  // a cancelled dialog changes nothing
      continue;
    }
    // OK takes the folder the dialog offered; the box must show it with a trailing backslash, and
    // it must exist.
    EXPECT_NE(client_.default_folder, text);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(L'\\', text.back());
    EXPECT_TRUE(testutil::IsFolder(text));
  }
}

}  // namespace
}  // namespace mainframe_test
