// The window's life cycle, the facade's conventions and the click dispatch, driven by
// posted mouse and keyboard messages.
#include <functional>

#include "api/main_frame_mediator.h"
#include "main_frame_fixture.h"
#include "mainframe/blink_browser.h"

namespace mainframe_test {
namespace {

// Before CreateMainFrame no window exists: the tab calls and RecalcMainFrame answer true, and
// every other method answers 0.
TEST_F(MainFrameTest, WithoutAHandleEveryMethodAnswersAsAWindowObjectDoes) {
  EXPECT_EQ(nullptr, facade_->GetSafeHandle());
  EXPECT_TRUE(facade_->CreateBrowserTab(1));
  EXPECT_TRUE(facade_->DestroyBrowserTab(1));
  EXPECT_TRUE(facade_->RecalcMainFrame());
  EXPECT_TRUE(facade_->IsAllowedOtherChildLayered());
  const std::function<int()> methods[] = {
      [&] { return facade_->ShowMainFrame(true, false); },
      [&] { return facade_->SetUrlAddr(1, "http://a"); },
      [&] { return facade_->SetNavigatorState(1, true, false); },
      [&] { return facade_->SetRefreshState(1, false); },
      [&] { return facade_->SetLoading(1, true); },
      [&] { return facade_->SetLoadError(1, true); },
      [&] { return facade_->SetUpdatePrompt(true); },
      [&] { return facade_->SetDemoRoomReset(); },
      [&] { return facade_->SetDigitPenMode(client_ui::kDigitPenModeHand); },
      [&] { return facade_->SetDigitPenConnStatus(true); },
      [&] { return facade_->ResetScrWithErr("disk full"); },
      [&] { return facade_->SetCurLang(1033); },
      [&] { return facade_->SetTitle(1, "t"); },
      [&] { return facade_->SetFavicon(1, "x", reinterpret_cast<void*>(1)); },
      [&] { return facade_->SetMediaAudioMute(client_ui::kMediaAudioSpeaker, true); },
      [&] { return facade_->SetWebrtcStats(1, 1.0); },
  };
  for (const auto& method : methods) EXPECT_EQ(0, method());
  // Window events still reach the client through the window object.
  EXPECT_TRUE(client_.Heard("OnDigitPenModeChanged 2"));
  EXPECT_TRUE(client_.Heard("OnScreenRecordEvent 4"));

  const HWND created = facade_->CreateMainFrame(nullptr, L"t");
  EXPECT_TRUE(::IsWindow(created));
  EXPECT_EQ(created, facade_->GetSafeHandle());
  // Only the two events from before the window and the creation were reported, in that order, so
  // the other methods reported nothing to the client.
  EXPECT_EQ(std::vector<std::string>(
                {"OnDigitPenModeChanged 2", "OnScreenRecordEvent 4", "OnMainFrameCreated"}),
            client_.calls);
  // SetCurLang(1033) above changed the UI language, which is put back here.
  client_ui::SetUiLanguage(2052);
}

// With no client the mediator falls back to fixed answers, such as brand 2 against
// RecordingClient's 3, and OnUrlEntered simply returns.
TEST(MainFrameMediatorTest, AnswersDefaultsWithoutAClient) {
  client_ui::ZorqCMainFrameMediator mediator(nullptr, nullptr);
  EXPECT_EQ(2, mediator.GetCurrentBrand());
  EXPECT_TRUE(mediator.ShouldShowRecordPrompt());
  EXPECT_FALSE(mediator.OnMainFrameClosing(true));
  EXPECT_TRUE(mediator.GetDefaultRecordFolder().empty());
  EXPECT_FALSE(mediator.IsAudioDeviceAvailable(client_ui::kMediaAudioMicrophone));
  EXPECT_EQ(0, mediator.GetAudioVolume(client_ui::kMediaAudioSpeaker));
  EXPECT_FALSE(mediator.IsAudioDeviceMuted(client_ui::kMediaAudioSpeaker));
  mediator.OnUrlEntered(1, L"nobody hears this");
}

// The mediator keeps the client's folder up to its first null; a client that fills the whole
// buffer gives 260 characters, the full buffer the mediator hands over.
TEST(MainFrameMediatorTest, PassesTheClientsFolderUpToItsFirstNull) {
  struct FullBufferClient : RecordingClient {
    void GetDefaultRecordFolder(wchar_t* buffer, uint32_t capacity) override {
      for (uint32_t i = 0; i < capacity; ++i) buffer[i] = L'a';
    }
  };
  RecordingClient client;
  client_ui::ZorqCMainFrameMediator mediator(&client, nullptr);
  EXPECT_EQ(client.default_folder, mediator.GetDefaultRecordFolder());
  FullBufferClient full;
  client_ui::ZorqCMainFrameMediator unterminated(&full, nullptr);
  EXPECT_EQ(std::wstring(260, L'a'), unterminated.GetDefaultRecordFolder());
}

// Checks the skin's initial visibility, the version label, the no-reminder box's width of 105
// under language 2052, the window class and that the window accepts dropped files.
TEST_F(MainFrameTest, StartsWithTheDocumentedControlsShownAndHidden) {
  Open();
  for (const wchar_t* hidden :
       {L"force_update", L"ui_elem_scr_recorder", L"ui_elem_digit_pen_status",
        L"ui_btn_digital_pen_connected", L"ui_btn_digital_pen_disconnected",
        L"ui_footbar_webrtc_stats", L"ui_elem_stop_scrrec", L"ui_elem_scr_pre"}) {
    EXPECT_FALSE(Shown(hidden)) << std::string(hidden, hidden + wcslen(hidden));
  }
  for (const wchar_t* shown : {L"ui_elem_settings", L"ui_elem_logo_pellan", L"ui_browser_tablayout",
                               L"ui_elem_start_scrrec", L"ui_re_url"}) {
    EXPECT_TRUE(Shown(shown)) << std::string(shown, shown + wcslen(shown));
  }
  EXPECT_STREQ(L"1.0.3.50", Control(L"ui_lb_version")->GetText().GetData());
  EXPECT_EQ(105, Control(L"ui_ckb_scr_rec_noreminder")->GetFixedWidth());
  EXPECT_EQ("OnMainFrameCreated", client_.calls.front());
  wchar_t class_name[32] = L"";
  ::GetClassNameW(hwnd(), class_name, 32);
  EXPECT_STREQ(L"MainFrame", class_name);
  EXPECT_TRUE(::GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(MainFrameTest, EnglishTextsGetTheWiderNoReminderBox) {
  facade_->SetCurLang(1033);
  Open();
  // Under 1033 the no-reminder box is 150 wide, against 105 under 2052.
  EXPECT_EQ(150, Control(L"ui_ckb_scr_rec_noreminder")->GetFixedWidth());
  client_ui::SetUiLanguage(2052);
}

TEST_F(MainFrameTest, EveryButtonReachesItsDelegateSlotWithTheSelectedPage) {
  Open();
  // Tab 6 was added last, and the buttons report 6 as the selected page.
  AddTabs({5, 6});
  struct Case {
    const wchar_t* button;
    std::function<void()> prepare;
    std::vector<std::string> expected;
  };
  const auto none = [] {};
  const Case cases[] = {
      {L"ui_btn_refresh", none, {"OnRefresh 6"}},
      {L"ui_btn_backward", none, {"OnGoBack 6"}},
      {L"ui_btn_forward", none, {"OnGoForward 6"}},
      {L"ui_btn_homepage", none, {"OnGoHome 6"}},
      {L"ui_browser_new_tab", none, {"OnNewBrowserTab"}},
      {L"ui_btn_digital_pen_hand_mode", none, {"OnDigitPenModeChanged 2"}},
      {L"ui_btn_digital_pen_mouse_mode", none, {"OnDigitPenModeChanged 1"}},
      {L"wk_brwoer_btn_refresh",
       [&] {
         // The page's refresh button shows only when the page is not loading and has a load error,
         // and ClickIn asserts that the control is visible.
         facade_->SetLoading(6, false);
         facade_->SetLoadError(6, true);
       },
       {"OnRefresh 6"}},
      {L"update", [&] { facade_->SetUpdatePrompt(true); }, {"OnUpdatePromptChoice 1"}},
      {L"ui_btn_update_close", [&] { facade_->SetUpdatePrompt(true); }, {"OnUpdatePromptChoice 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button, c.button + wcslen(c.button)));
    c.prepare();
    client_.calls.clear();
    // Each page has its own button of this name, so it is looked up inside page 6 rather than
    // through the window's paint manager.
    if (wcscmp(c.button, L"wk_brwoer_btn_refresh") == 0) {
      // Every page has one: the selected page's.
      Settle();
      ClickIn(hwnd(), frame()->FindBrowserById(6)->FindSubControl(c.button));
    } else {
      Click(c.button);
    }
    EXPECT_EQ(c.expected, client_.calls);
  }
  // After the cases the update prompt is hidden again, and the mouse-mode click left the hand-mode
  // button showing.
  EXPECT_FALSE(Shown(L"force_update"));
  EXPECT_TRUE(Shown(L"ui_btn_digital_pen_hand_mode"));
  EXPECT_FALSE(Shown(L"ui_btn_digital_pen_mouse_mode"));
}

TEST_F(MainFrameTest, NavigationStatesEnableTheirButtons) {
  Open();
  // Id 1 has no tab, yet both calls return 0 and the buttons still take the new states.
  EXPECT_EQ(0, facade_->SetNavigatorState(1, false, true));
  EXPECT_EQ(0, facade_->SetRefreshState(1, false));
  EXPECT_FALSE(Control(L"ui_btn_backward")->IsEnabled());
  EXPECT_TRUE(Control(L"ui_btn_forward")->IsEnabled());
  EXPECT_FALSE(Control(L"ui_btn_refresh")->IsEnabled());
  Click(L"ui_btn_backward");
  EXPECT_TRUE(client_.calls.empty() || client_.calls.back() != "OnGoBack 18446744073709551615");
}

TEST_F(MainFrameTest, EnterInTheAddressBoxReportsItsTextAndOnlyThere) {
  Open();
  AddTabs({3});
  // The address arrives as UTF-8: the bytes C3 A4 become U+00E4 in the box.
  EXPECT_EQ(0, facade_->SetUrlAddr(3, "http://example.org/\xC3\xA4"));
  auto* box = static_cast<DuiLib::CRichEditUI*>(Control(L"ui_re_url")->GetInterface(L"RichEdit"));
  EXPECT_STREQ(L"http://example.org/\u00E4", box->GetText().GetData());
  // An empty address leaves the box's text as it was.
  EXPECT_EQ(0, facade_->SetUrlAddr(3, ""));
  EXPECT_STREQ(L"http://example.org/\u00E4", box->GetText().GetData());
  EXPECT_EQ(1025, box->GetLimitText());

  // A click in the box selects all of its text, so the typed characters replace the address.
  Click(L"ui_re_url");
  long start = -1, end = -1;
  box->GetSel(start, end);
  EXPECT_EQ(0, start);
  EXPECT_EQ(static_cast<long>(box->GetText().GetLength()), end);
  const HWND native = box->GetNativeWindow();
  for (const wchar_t ch : std::wstring(L"abc.test")) ::PostMessageW(native, WM_CHAR, ch, 0);
  ::PostMessageW(native, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(testutil::PumpUntil([&] { return !client_.calls.empty(); }));
  EXPECT_EQ(std::vector<std::string>{"OnUrlEntered 3 abc.test"}, client_.calls);

  // Enter in another edit box is no address.
  client_.calls.clear();
  // Opens the screen-record panel so that its folder box can be clicked; Enter there reports a
  // record event, not an address.
  Click(L"ui_elem_start_scrrec");
  auto* folder =
      static_cast<DuiLib::CEditUI*>(Control(L"ui_edit_scr_rec_findir")->GetInterface(L"Edit"));
  Click(L"ui_edit_scr_rec_findir");
  ASSERT_TRUE(folder->GetNativeWindow());
  ::PostMessageW(folder->GetNativeWindow(), WM_KEYDOWN, VK_RETURN, 0);
  duilib_test::PumpPending();
  duilib_test::PumpPending();
  EXPECT_EQ(std::vector<std::string>{"OnScreenRecordEvent 0"}, client_.calls);
}

// The veto keeps the window, but the close flag stays set, so the later posted WM_CLOSE is again
// reported as the user's.
TEST_F(MainFrameTest, TheCloseFlagOutlivesAVeto) {
  Open();
  client_.keep_open = true;
  Click(L"closebtn");
  EXPECT_TRUE(client_.Heard("OnMainFrameClosing 1"));
  EXPECT_TRUE(::IsWindow(hwnd()));
  EXPECT_TRUE(frame()->close_flag());

  client_.keep_open = false;
  client_.calls.clear();
  const HWND window = hwnd();
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(window); }));
  EXPECT_EQ(std::vector<std::string>({"OnMainFrameClosing 1", "OnMainFrameFinalMessage"}),
            client_.calls);
}

// A sent WM_CLOSE reports 0, and a system-menu close reports 1; keep_open lets the window survive
// both.
TEST_F(MainFrameTest, AProgrammaticCloseIsNotTheUsersButTheSystemMenusIs) {
  Open();
  client_.keep_open = true;
  ::SendMessageW(hwnd(), WM_CLOSE, 0, 0);
  ::SendMessageW(hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(std::vector<std::string>(
                {"OnMainFrameCreated", "OnMainFrameClosing 0", "OnMainFrameClosing 1"}),
            client_.calls);
  client_.keep_open = false;
}

// Releasing the facade destroys the open window and reports its final message.
TEST_F(MainFrameTest, ReleasingTheFacadeDestroysTheOpenWindowAndFreesTheTexts) {
  Open();
  // The window's texts came from the language DLL, which goes with the window.
  EXPECT_TRUE(::GetModuleHandleW(L"quenta_cn.dll"));
  const HWND window = hwnd();
  client_.calls.clear();
  facade_.reset();
  EXPECT_EQ(std::vector<std::string>{"OnMainFrameFinalMessage"}, client_.calls);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(::GetModuleHandleW(L"quenta_cn.dll"));
}

TEST_F(MainFrameTest, TheMessageLoopEndsOnTheQuitMessage) {
  Open();
  // A string handed over for release changes nothing on screen.
  ::PostMessageW(hwnd(), client_ui::kMsgReleaseString, 0,
                 reinterpret_cast<LPARAM>(new DuiLib::CDuiString(L"released by the window")));
  ::PostMessageW(hwnd(), client_ui::kMsgQuitLoop, 0, 0);
  // The released string's message is handled without changing the window, the loop returns on the
  // quit message, and the window stays open.
  RunDuiMessageLoop();
  EXPECT_TRUE(::IsWindow(hwnd()));
}

TEST_F(MainFrameTest, NetworkStatisticsShowOnlyForSensibleFigures) {
  Open();
  struct Case {
    int latency;
    double loss;
    bool shown;
    const wchar_t* latency_text;
    const wchar_t* loss_text;
  };
  // A negative latency or a negative loss hides the figures; the loss is shown with two decimals,
  // so 37.126 shows as "37.13%".
  const Case cases[] = {
      {35, 1.5, true, L"35ms", L"1.50%"},         {-1, 0, false, nullptr, nullptr},
      {10, -0.1, false, nullptr, nullptr},        {0, 0, true, L"0ms", L"0.00%"},
      {1200, 37.126, true, L"1200ms", L"37.13%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(0, facade_->SetWebrtcStats(c.latency, c.loss));
    EXPECT_EQ(c.shown, Shown(L"ui_footbar_webrtc_stats")) << c.latency << " " << c.loss;
    if (!c.shown) continue;
    EXPECT_STREQ(c.latency_text, Control(L"ui_footbar_net_latency")->GetText().GetData());
    EXPECT_STREQ(c.loss_text, Control(L"ui_footbar_net_lostrate")->GetText().GetData());
  }
}

TEST_F(MainFrameTest, PenModeShowsTheButtonForTheOtherModeAndEchoes) {
  Open();
  client_.calls.clear();
  // Mouse mode (1) shows the button for hand mode; an unknown mode such as 7 shows the mouse-mode
  // button, and each call is echoed to the client with its value.
  EXPECT_EQ(0, facade_->SetDigitPenMode(client_ui::kDigitPenModeMouse));
  EXPECT_TRUE(Shown(L"ui_btn_digital_pen_hand_mode"));
  EXPECT_FALSE(Shown(L"ui_btn_digital_pen_mouse_mode"));
  EXPECT_EQ(0, facade_->SetDigitPenMode(static_cast<client_ui::DigitPenMode>(7)));
  EXPECT_FALSE(Shown(L"ui_btn_digital_pen_hand_mode"));
  EXPECT_TRUE(Shown(L"ui_btn_digital_pen_mouse_mode"));
  EXPECT_EQ(std::vector<std::string>({"OnDigitPenModeChanged 1", "OnDigitPenModeChanged 7"}),
            client_.calls);
}

}  // namespace
}  // namespace mainframe_test
