/*
 * Drives the controls of controls.xml with real window messages posted to a shown test window,
 * then checks what OnEvent handlers and notifications see. EventRecorder hooks a control's OnEvent
 * and logs each event's type and wParam. The InputTest fixture creates the window, pumps its
 * startup messages and clears the notifications, so each test counts only its own. Other tests
 * cover focus and the native edit window, tab selection rules, timers, slider drags, tooltips,
 * queued notifications, and pre-translation filters that stay with their own window.
 */
#include "test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace duilib_test {
namespace {

using DuiLib::CControlUI;
using DuiLib::TEventUI;

// Records the events a control's OnEvent sees.
class EventRecorder {
 public:
  // The delegate is not removed here, so the recorder has to live as long as events may reach the
  // control.
  explicit EventRecorder(CControlUI* control) {
    control->OnEvent += DuiLib::MakeDelegate(this, &EventRecorder::OnEvent);
  }
  bool OnEvent(void* param) {
    const TEventUI* event = static_cast<TEventUI*>(param);
    types.push_back(event->Type);
    params.push_back(event->wParam);
    // Returning true lets any later OnEvent handlers run too.
    return true;
  }
  // types and params are parallel: entry i of each vector belongs to the same event.
  int Count(int type, WPARAM wParam) const {
    int count = 0;
    for (size_t i = 0; i < types.size(); ++i) {
      if (types[i] == type && params[i] == wParam) ++count;
    }
    return count;
  }
  int Count(int type) const {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
  }
  std::vector<int> types;
  std::vector<WPARAM> params;
};

class InputTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp stops the test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(window_.CreateShown());
    hwnd_ = window_.GetHWND();
    PumpPending();
    // Clearing after the pump drops the startup notifications, so every count starts at zero.
    window_.notifications.clear();
  }
  CControlUI* Control(const wchar_t* name) { return window_.pm().FindControl(name); }
  // Gives the control's center in window client coordinates, for posting mouse messages.
  POINT Center(const wchar_t* name) { return CenterOf(Control(name)->GetPos()); }

  TestWindow window_{L"controls.xml"};
  HWND hwnd_ = nullptr;
};

TEST_F(InputTest, AClickReachesOnClickAndNotifiesOnce) {
  ClickAt(hwnd_, Center(L"btn_ok"));
  EXPECT_EQ(std::vector<std::wstring>{L"btn_ok"}, window_.clicks);
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_CLICK, L"btn_ok"));
}

TEST_F(InputTest, NoClickWhenDisabledOrReleasedOutside) {
  // A click on the disabled button gives no click.
  ClickAt(hwnd_, Center(L"btn_off"));
  const POINT inside = Center(L"btn_ok");
  const POINT outside = Center(L"progress");
  ::PostMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  ::PostMessageW(hwnd_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
  ::PostMessageW(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(outside.x, outside.y));
  // The button is pressed on btn_ok and released over the progress bar, so no click is sent.
  PumpPending();
  EXPECT_TRUE(window_.clicks.empty());
  EXPECT_EQ(0, window_.CountNotifications(DUI_MSGTYPE_CLICK));
}

TEST_F(InputTest, MouseEnterLeaveAndButtonUpReachOnEvent) {
  EventRecorder events(Control(L"btn_ok"));
  MouseMoveTo(hwnd_, Center(L"btn_ok"));
  // A second move over the same control sends no second enter event.
  MouseMoveTo(hwnd_, Center(L"btn_ok"));
  EXPECT_EQ(1, events.Count(DuiLib::UIEVENT_MOUSEENTER));
  EXPECT_EQ(11, DuiLib::UIEVENT_MOUSEENTER);
  EXPECT_EQ(14, DuiLib::UIEVENT_BUTTONUP);
  ClickAt(hwnd_, Center(L"btn_ok"));
  EXPECT_EQ(1, events.Count(DuiLib::UIEVENT_BUTTONUP));
  MouseMoveTo(hwnd_, Center(L"progress"));
  // Moving onto another control sends a leave event to the first one.
  EXPECT_EQ(1, events.Count(DuiLib::UIEVENT_MOUSELEAVE));
}

TEST_F(InputTest, OptionGroupsSelectOneAndNotifyTheNewOne) {
  auto* a = window_.Find<DuiLib::COptionUI>(L"opt_a", L"Option");
  auto* b = window_.Find<DuiLib::COptionUI>(L"opt_b", L"Option");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->IsSelected());
  ClickAt(hwnd_, Center(L"opt_b"));
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_SELECTCHANGED, L"opt_b"));
  EXPECT_EQ(0, window_.CountNotifications(DUI_MSGTYPE_SELECTCHANGED, L"opt_a"));
  ClickAt(hwnd_, Center(L"opt_b"));  // selecting the selected one changes nothing
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_SELECTCHANGED));
  // Both clicks are reported as clicks, even though the second click changes no selection.
  EXPECT_EQ(2, window_.CountNotifications(DUI_MSGTYPE_CLICK, L"opt_b"));
  a->Selected(true);  // from code, as a tab strip does
  EXPECT_FALSE(b->IsSelected());
  // Selecting from code also notifies, and it deselects the other member of the group.
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_SELECTCHANGED, L"opt_a"));
}

TEST_F(InputTest, CheckBoxTogglesOnEachClick) {
  auto* check = window_.Find<DuiLib::CCheckBoxUI>(L"chk", L"CheckBox");
  ASSERT_TRUE(check);
  ClickAt(hwnd_, Center(L"chk"));
  EXPECT_TRUE(check->GetCheck());
  ClickAt(hwnd_, Center(L"chk"));
  EXPECT_FALSE(check->GetCheck());
  EXPECT_EQ(2, window_.CountNotifications(DUI_MSGTYPE_SELECTCHANGED, L"chk"));
  // The false second argument keeps this change from being notified, so the count stays at 2.
  check->SetCheck(true, false);
  EXPECT_EQ(2, window_.CountNotifications(DUI_MSGTYPE_SELECTCHANGED, L"chk"));
}

TEST_F(InputTest, TabSelectionNotifiesNewAndOldIndex) {
  auto* tabs = window_.Find<DuiLib::CTabLayoutUI>(L"tabs", L"TabLayout");
  ASSERT_TRUE(tabs);
  EXPECT_TRUE(tabs->SelectItem(2));
  EXPECT_EQ(2, tabs->GetCurSel());
  ASSERT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_TABSELECT, L"tabs"));
  // wParam carries the new index and lParam the old one, here 2 and 1.
  EXPECT_EQ(2u, window_.notifications.back().wParam);
  EXPECT_EQ(1, window_.notifications.back().lParam);
  EXPECT_TRUE(Control(L"page2")->IsVisible());
  EXPECT_FALSE(Control(L"page1")->IsVisible());
  EXPECT_TRUE(tabs->SelectItem(2));  // already selected: no notification
  // The indexes 3 and -1 are refused.
  EXPECT_FALSE(tabs->SelectItem(3));
  EXPECT_FALSE(tabs->SelectItem(-1));
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_TABSELECT));
}

// Pages come and go without moving the selection; only SelectItem moves it, here from
// a click as a tab strip would, and each move is heard.
TEST_F(InputTest, TabSelectionChangesOnlyThroughSelectItem) {
  auto* tabs = window_.Find<DuiLib::CTabLayoutUI>(L"tabs", L"TabLayout");
  ASSERT_TRUE(tabs);
  int select_on_click = -1;
  // A click on tab_next selects whatever index select_on_click holds, so each selection here goes
  // through SelectItem from user input.
  window_.on_notify = [&](DuiLib::TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender->GetName() == L"tab_next") {
      tabs->SelectItem(select_on_click);
    }
  };
  auto select_by_click = [&](int index) {
    select_on_click = index;
    ClickAt(hwnd_, Center(L"tab_next"));
  };
  auto visible_pages = [&] {
    std::vector<int> shown;
    for (int i = 0; i < tabs->GetCount(); ++i) {
      if (tabs->GetItemAt(i)->IsVisible()) shown.push_back(i);
    }
    return shown;
  };
  // Returns the new and old index of the latest tab-select notification, or -2, -2 when there is
  // none.
  auto last_tabselect = [&] {
    for (auto n = window_.notifications.rbegin(); n != window_.notifications.rend(); ++n) {
      if (n->type == DUI_MSGTYPE_TABSELECT) return std::make_pair(int(n->wParam), int(n->lParam));
    }
    return std::make_pair(-2, -2);
  };
  DuiLib::CDialogBuilder builder;
  CControlUI* page1 = Control(L"page1");
  ASSERT_EQ(page1, tabs->GetItemAt(tabs->GetCurSel()));

  // A page added before the selected one and one removed before it leave it selected.
  ASSERT_TRUE(tabs->AddAt(builder.Create(L"<Label name=\"page_new\"/>"), 0));
  EXPECT_EQ(page1, tabs->GetItemAt(tabs->GetCurSel()));
  EXPECT_FALSE(Control(L"page_new")->IsVisible());
  ASSERT_TRUE(tabs->Remove(Control(L"page0")));
  // After page0 is removed, page1 is moved to index 2, and the selection still points at it.
  ASSERT_TRUE(tabs->SetItemIndex(page1, 2));
  EXPECT_EQ(page1, tabs->GetItemAt(tabs->GetCurSel()));
  EXPECT_EQ(0, window_.CountNotifications(DUI_MSGTYPE_TABSELECT));

  // Removing the selected page selects nothing; selecting the page now where it was is
  // a change, and heard.
  ASSERT_TRUE(tabs->Remove(page1));
  EXPECT_EQ(-1, tabs->GetCurSel());
  EXPECT_TRUE(visible_pages().empty());
  EXPECT_EQ(0, window_.CountNotifications(DUI_MSGTYPE_TABSELECT));
  // Index 1 now holds a different page, so selecting it is a change from -1 to 1.
  select_by_click(1);
  ASSERT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_TABSELECT, L"tabs"));
  // The old index is -1 because nothing was selected before.
  EXPECT_EQ(std::make_pair(1, -1), last_tabselect());
  EXPECT_EQ(std::vector<int>{1}, visible_pages());

  // Into an emptied layout, a page waits hidden until it is selected, and that is heard.
  tabs->RemoveAll();
  EXPECT_EQ(-1, tabs->GetCurSel());
  ASSERT_TRUE(tabs->Add(builder.Create(L"<Label name=\"first\"/>")));
  // Adding a page to an empty layout does not select it.
  EXPECT_EQ(-1, tabs->GetCurSel());
  EXPECT_TRUE(visible_pages().empty());
  select_by_click(0);
  EXPECT_EQ(2, window_.CountNotifications(DUI_MSGTYPE_TABSELECT, L"tabs"));
  EXPECT_EQ(std::make_pair(0, -1), last_tabselect());
  EXPECT_EQ(std::vector<int>{0}, visible_pages());
  select_by_click(0);  // the selected page again: no change, nothing heard
  EXPECT_EQ(2, window_.CountNotifications(DUI_MSGTYPE_TABSELECT, L"tabs"));
}

TEST_F(InputTest, ControlTimersSendEvent27UntilKilled) {
  CControlUI* target = Control(L"timer_target");
  EventRecorder events(target);
  // Timer id 7 fires every 10 ms, and its events carry the id in wParam.
  ASSERT_TRUE(target->SetTimer(7, 10));
  ASSERT_TRUE(PumpUntil([&] { return events.Count(DuiLib::UIEVENT_TIMER, 7) >= 2; }));
  EXPECT_EQ(27, DuiLib::UIEVENT_TIMER);
  target->KillTimer(7);
  // The count is taken right after KillTimer; it must stay the same while timer id 8 fires three
  // times.
  const int fired = events.Count(DuiLib::UIEVENT_TIMER, 7);
  ASSERT_TRUE(target->SetTimer(8, 20));
  ASSERT_TRUE(PumpUntil([&] { return events.Count(DuiLib::UIEVENT_TIMER, 8) >= 3; }));
  EXPECT_EQ(fired, events.Count(DuiLib::UIEVENT_TIMER, 7));
  EXPECT_FALSE(DuiLib::CControlUI().SetTimer(1, 10));  // no window, no timer
}

// A volume follows the drag: every change the user makes is heard when it happens,
// at the press, on each move and at the release; changes from code are not.
TEST_F(InputTest, SliderNotifiesEachChangeWhileTheThumbIsDragged) {
  auto* slider = window_.Find<DuiLib::CSliderUI>(L"slider", L"Slider");
  ASSERT_TRUE(slider);
  std::vector<int> heard;
  window_.on_notify = [&](DuiLib::TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_VALUECHANGED) heard.push_back(slider->GetValue());
  };
  const RECT rc = slider->GetPos();
  const int y = (rc.top + rc.bottom) / 2;
  // The thumb (10 wide) travels over width - 10; its middle follows the mouse.
  auto x_of = [&](int value) { return rc.left + 5 + (rc.right - rc.left - 10) * value / 100; };
  ::PostMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x_of(20), y));
  ::PostMessageW(hwnd_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x_of(50), y));
  ::PostMessageW(hwnd_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x_of(50), y));  // no change
  ::PostMessageW(hwnd_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x_of(90), y));
  ::PostMessageW(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(x_of(75), y));
  // The press is at 20, the moves go to 50, 50 again and 90, and the release is at 75. That makes
  // four changes, because the repeated 50 is not a change.
  PumpPending();
  const int expected[] = {20, 50, 90, 75};
  ASSERT_EQ(4u, heard.size());
  // The tolerance of 1 allows for the integer division in x_of.
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(expected[i], heard[i], 1) << i;
  EXPECT_NEAR(75, slider->GetValue(), 1);
  EXPECT_EQ(4, window_.CountNotifications(DUI_MSGTYPE_VALUECHANGED, L"slider"));

  MouseMoveTo(hwnd_, POINT{x_of(10), y});              // not pressed: the thumb stays
  ClickAt(hwnd_, POINT{x_of(slider->GetValue()), y});  // no change, no notification
  EXPECT_EQ(4, window_.CountNotifications(DUI_MSGTYPE_VALUECHANGED));
  slider->SetValue(500);  // from code: kept in range, not notified
  EXPECT_EQ(100, slider->GetValue());
  EXPECT_EQ(4, window_.CountNotifications(DUI_MSGTYPE_VALUECHANGED));
}

TEST_F(InputTest, RichEditTypesLimitsSelectsAndSendsReturn) {
  auto* url = window_.Find<DuiLib::CRichEditUI>(L"url", L"RichEdit");
  ASSERT_TRUE(url);
  // The rich edit has its own native child window, which receives the keyboard input.
  HWND native = url->GetNativeWindow();
  ASSERT_TRUE(native);
  url->SetFocus();
  // The focus goes to the native window, and the manager reports the control as the focused one.
  EXPECT_EQ(native, ::GetFocus());
  EXPECT_EQ(url, window_.pm().GetFocus());
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_SETFOCUS, L"url"));

  url->SetLimitText(5);
  // Seven characters are posted against a limit of 5, so only abcde is kept.
  for (wchar_t c : std::wstring(L"abcdefg")) ::PostMessageW(native, WM_CHAR, c, 0);
  PumpPending();
  EXPECT_STREQ(L"abcde", url->GetText().GetData());
  // At least one text-changed notification is required; the number per character is not fixed
  // here.
  EXPECT_LE(1, window_.CountNotifications(DUI_MSGTYPE_TEXTCHANGED, L"url"));

  long start = -1, end = -1;
  url->SetSel(1, 3);
  url->GetSel(start, end);
  EXPECT_EQ(1, start);
  EXPECT_EQ(3, end);
  url->SetSelAll();
  url->GetSel(start, end);
  EXPECT_EQ(0, start);
  // Select-all spans from 0 to the text length, which is 5.
  EXPECT_EQ(5, end);

  ::PostMessageW(native, WM_KEYDOWN, VK_RETURN, 0);
  ::PostMessageW(native, WM_CHAR, L'\r', 0);
  PumpPending();
  // Return sends one return notification and adds no line break to the text.
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_RETURN, L"url"));
  EXPECT_STREQ(L"abcde", url->GetText().GetData());

  url->SetText(L"https://example.com");
  EXPECT_STREQ(L"https://example.com", url->GetText().GetData());
}

TEST_F(InputTest, ClicksOnTheEditFocusItAndReachOnEvent) {
  auto* url = window_.Find<DuiLib::CRichEditUI>(L"url", L"RichEdit");
  EventRecorder events(url);
  ClickAt(hwnd_, Center(L"url"));  // on the control: the native window shows up
  EXPECT_EQ(1, events.Count(DuiLib::UIEVENT_BUTTONDOWN));
  EXPECT_EQ(1, events.Count(DuiLib::UIEVENT_BUTTONUP));
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_SETFOCUS, L"url"));
  ASSERT_TRUE(::IsWindowVisible(url->GetNativeWindow()));
  EXPECT_EQ(url->GetNativeWindow(), ::GetFocus());
  // Inside the native window now.
  ::PostMessageW(url->GetNativeWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  ::PostMessageW(url->GetNativeWindow(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  PumpPending();
  // Clicks inside the native window still reach the control's OnEvent, which makes two of each
  // event.
  EXPECT_EQ(2, events.Count(DuiLib::UIEVENT_BUTTONDOWN));
  EXPECT_EQ(2, events.Count(DuiLib::UIEVENT_BUTTONUP));
  // The control already holds the focus, so no second set-focus notification is sent.
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_SETFOCUS, L"url"));
  // Clicking elsewhere takes the focus away again.
  ClickAt(hwnd_, Center(L"btn_ok"));
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_KILLFOCUS, L"url"));
  EXPECT_NE(url->GetNativeWindow(), ::GetFocus());
  EXPECT_FALSE(::IsWindowVisible(url->GetNativeWindow()));
}

// The darkest of a row of pixels across a rectangle's middle (text is dark).
int DarkestInRow(HWND hwnd, const RECT& rc) {
  // Starts at white and keeps the lowest middle byte (green) found along the row, skipping two
  // pixels at each edge.
  int darkest = 255;
  const int y = (rc.top + rc.bottom) / 2;
  for (int x = rc.left + 2; x < rc.right - 2; ++x) {
    darkest = std::min(darkest, static_cast<int>(PixelAt(hwnd, POINT{x, y}) >> 8 & 0xFF));
  }
  return darkest;
}

// The native window exists for typing only: without the focus the edit paints its own
// text, and a panel drawn over it covers it whole.
TEST_F(InputTest, TheNativeEditShowsOnlyWhileTheEditHasTheFocus) {
  auto* edit = window_.Find<DuiLib::CEditUI>(L"edit", L"Edit");
  ASSERT_TRUE(edit && edit->GetNativeWindow());
  HWND native = edit->GetNativeWindow();
  edit->SetText(L"WWWWWWWW");
  ::UpdateWindow(hwnd_);
  EXPECT_FALSE(::IsWindowVisible(native));
  // A value below 96 means dark text pixels are painted while the native window is hidden.
  EXPECT_GT(96, DarkestInRow(hwnd_, edit->GetPos()));  // the text, painted by the control

  edit->SetFocus();
  EXPECT_TRUE(::IsWindowVisible(native));
  EXPECT_EQ(native, ::GetFocus());
  // Hiding the panel that holds the edit hides the native window and clears the manager's focus.
  Control(L"edit_panel")->SetVisible(false);
  EXPECT_FALSE(::IsWindowVisible(native));
  EXPECT_EQ(nullptr, window_.pm().GetFocus());
  Control(L"edit_panel")->SetVisible(true);
  ::UpdateWindow(hwnd_);
  // Showing the panel again does not bring the native window back, since the edit no longer has
  // the focus.
  EXPECT_FALSE(::IsWindowVisible(native));

  // An overlay panel laid over the edit.
  DuiLib::CControlUI* overlay = Control(L"overlay");
  const RECT& root = Control(L"root")->GetPos();
  const RECT at = edit->GetPos();
  // The overlay is placed 4 pixels beyond the edit on every side, in coordinates relative to root.
  overlay->SetFixedXY(SIZE{at.left - root.left - 4, at.top - root.top - 4});
  overlay->SetFixedWidth(at.right - at.left + 8);
  overlay->SetFixedHeight(at.bottom - at.top + 8);
  overlay->SetVisible(true);
  ::UpdateWindow(hwnd_);
  const DWORD green = 0x20A040;
  // Both the center and a point near the edit's left edge show only the overlay's color, so no
  // edit text shows through.
  EXPECT_EQ(green, PixelAt(hwnd_, CenterOf(at)));
  EXPECT_EQ(green, PixelAt(hwnd_, POINT{at.left + 6, (at.top + at.bottom) / 2}));
  // Saves a screenshot to the artefact folder; the test requires the save to succeed.
  EXPECT_TRUE(SaveWindowPng(hwnd_, ArtefactPath(L"duilib_edit_overlay.png")));
  // A click there lands on the overlay, not the edit.
  ClickAt(hwnd_, CenterOf(at));
  EXPECT_FALSE(edit->IsFocused());
  EXPECT_FALSE(::IsWindowVisible(native));

  // An overlay that comes while the edit has the focus takes it away.
  overlay->SetVisible(false);
  ::UpdateWindow(hwnd_);
  edit->SetFocus();
  ASSERT_TRUE(::IsWindowVisible(native));
  const int lost = window_.CountNotifications(DUI_MSGTYPE_KILLFOCUS, L"edit");
  // Showing the overlay over the focused edit hides the native window and sends exactly one
  // kill-focus notification.
  overlay->SetVisible(true);
  ::UpdateWindow(hwnd_);
  EXPECT_FALSE(::IsWindowVisible(native));
  EXPECT_FALSE(edit->IsFocused());
  EXPECT_EQ(lost + 1, window_.CountNotifications(DUI_MSGTYPE_KILLFOCUS, L"edit"));
  EXPECT_EQ(green, PixelAt(hwnd_, CenterOf(at)));
}

TEST_F(InputTest, HoverShowsTheTooltip) {
  MouseMoveTo(hwnd_, Center(L"btn_ok"));
  const POINT at = Center(L"btn_ok");
  ::PostMessageW(hwnd_, WM_MOUSEHOVER, 0, MAKELPARAM(at.x, at.y));
  PumpPending();
  // After a hover message over btn_ok, the manager's tooltip window must exist and be visible.
  HWND tooltip = window_.pm().GetTooltipWindow();
  ASSERT_TRUE(tooltip);
  EXPECT_TRUE(::IsWindowVisible(tooltip));
  wchar_t text[64] = {};
  TOOLINFOW info = {};
  info.cbSize = sizeof(info);
  info.hwnd = hwnd_;
  info.uId = 1;
  info.lpszText = text;
  ::SendMessageW(tooltip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(L"Press OK", text);
  ::PostMessageW(hwnd_, WM_MOUSELEAVE, 0, 0);
  PumpPending();
  // A mouse leave hides the tooltip.
  EXPECT_FALSE(::IsWindowVisible(tooltip));
}

TEST_F(InputTest, AsyncNotificationsArriveLaterAndNotForRemovedControls) {
  // The last argument, true, queues the notification instead of delivering it at once.
  window_.pm().SendNotify(Control(L"btn_ok"), L"later", 1, 2, true);
  window_.pm().SendNotify(Control(L"page0"), L"dropped", 0, 0, true);
  EXPECT_EQ(0, window_.CountNotifications(L"later"));
  // page0 is removed before the queue is pumped, so its queued notification is dropped while the
  // one for btn_ok arrives.
  window_.Find<DuiLib::CTabLayoutUI>(L"tabs", L"TabLayout")->Remove(Control(L"page0"));
  PumpPending();
  EXPECT_EQ(1, window_.CountNotifications(L"later", L"btn_ok"));
  EXPECT_EQ(0, window_.CountNotifications(L"dropped"));
}

TEST_F(InputTest, AButtonMayRemoveItselfWhenClicked) {
  // The click handler removes the very button that sent the click; the test checks that the click
  // is counted once and that the control is gone.
  window_.on_notify = [this](DuiLib::TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender->GetName() == L"btn_ok") {
      auto* parent = static_cast<DuiLib::CContainerUI*>(msg.pSender->GetParent());
      parent->Remove(msg.pSender);
    }
  };
  ClickAt(hwnd_, Center(L"btn_ok"));
  EXPECT_EQ(1, window_.CountNotifications(DUI_MSGTYPE_CLICK, L"btn_ok"));
  EXPECT_FALSE(Control(L"btn_ok"));
}

TEST(PreTranslationTest, MessagesGoToTheirOwnWindowsFilter) {
  TestWindow first(L"layout.xml"), second(L"layout.xml");
  ASSERT_TRUE(first.CreateShown());
  ASSERT_TRUE(second.CreateShown());
  // Only the second window swallows WM_APP + 6 in its pre-translation filter.
  second.swallow_message = WM_APP + 6;
  ::PostMessageW(second.GetHWND(), WM_APP + 5, 0, 0);
  ::PostMessageW(second.GetHWND(), WM_APP + 6, 0, 0);
  PumpPending();
  // Messages posted to the second window never reach the first window's filter.
  EXPECT_TRUE(first.pre_translated.empty());
  EXPECT_EQ((std::vector<UINT>{WM_APP + 5, WM_APP + 6}), second.pre_translated);
  EXPECT_EQ(std::vector<UINT>{WM_APP + 5}, second.custom_messages);  // the other was eaten
}

}  // namespace
}  // namespace duilib_test
