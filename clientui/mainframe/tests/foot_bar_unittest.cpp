// The foot bar's audio buttons and volume popup, with hovering and dragging by mouse.
#include "main_frame_fixture.h"

namespace mainframe_test {
namespace {

using client_ui::kMediaAudioMicrophone;
using client_ui::kMediaAudioSpeaker;

// Each case builds a new facade after setting the speaker fields, because the window reads the
// client's audio state only when it is created.
TEST_F(MainFrameTest, TheFootBarStartsFromTheClientsAudioState) {
  struct Case {
    bool available;
    bool muted;
    int volume;
    bool normal_enabled;
    bool normal_shown;
    bool muted_shown;
  };
  // Volume 0 shows the muted button even when the client reports unmuted; an unavailable device
  // ignores both flags and keeps the skin's own visibility.
  const Case cases[] = {
      {true, false, 60, true, true, false},
      {true, true, 60, true, false, true},
      {true, false, 0, true, false, true},
      {false, true, 0, false, true, false},  // the skin's own visibility
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.available << c.muted << c.volume);
    client_.available[kMediaAudioSpeaker] = c.available;
    client_.muted[kMediaAudioSpeaker] = c.muted;
    client_.volume[kMediaAudioSpeaker] = c.volume;
    facade_ = CreateBrowerDuiWnd(::GetModuleHandleW(nullptr), &client_);
    Open();
    EXPECT_EQ(c.normal_enabled, Control(L"ui_footbar_speaker")->IsEnabled());
    EXPECT_EQ(c.normal_shown, Shown(L"ui_footbar_speaker"));
    EXPECT_EQ(c.muted_shown, Shown(L"ui_footbar_speaker_mute"));
    // An unavailable device opens no volume popup on hover.
    if (!c.available) {
      Hover(L"ui_footbar_speaker");
      EXPECT_TRUE(OpenMenus().empty());
    }
  }
}

TEST_F(MainFrameTest, MuteTogglesAskTheClientAndReportTheChange) {
  client_.volume[kMediaAudioSpeaker] = 0;
  Open();
  // Open's creation call is cleared so that only the toggle's report remains; "0 1" means device
  // 0, the microphone, muted.
  client_.calls.clear();
  Click(L"ui_footbar_microphone");
  EXPECT_EQ(std::vector<std::string>{"OnAudioMuteChanged 0 1"}, client_.calls);
  EXPECT_TRUE(Shown(L"ui_footbar_microphone_mute"));
  EXPECT_FALSE(Shown(L"ui_footbar_microphone"));

  // At volume 0 there is nothing to unmute: no report, the muted button stays.
  client_.calls.clear();
  Click(L"ui_footbar_speaker_mute");
  EXPECT_TRUE(client_.calls.empty());
  EXPECT_TRUE(Shown(L"ui_footbar_speaker_mute"));
  // ... and the volume popup opens to raise it.
  EXPECT_EQ(1u, OpenMenus().size());

  // A mute set by the client returns 0 and swaps the microphone's buttons back.
  EXPECT_EQ(0, facade_->SetMediaAudioMute(kMediaAudioMicrophone, false));
  EXPECT_TRUE(Shown(L"ui_footbar_microphone"));
  EXPECT_FALSE(Shown(L"ui_footbar_microphone_mute"));
  // A device value outside the enum still returns 0 and leaves the microphone's buttons as they
  // were.
  EXPECT_EQ(0, facade_->SetMediaAudioMute(static_cast<client_ui::MediaAudioDeviceUI>(5), true));
  EXPECT_TRUE(Shown(L"ui_footbar_microphone"));
}

TEST_F(MainFrameTest, HoveringTwiceLeavesOneVolumePopup) {
  Open();
  Hover(L"ui_footbar_microphone");
  ASSERT_EQ(1u, OpenMenus().size());
  const HWND first = OpenMenus().front();
  EXPECT_EQ(first, frame()->volume_popup());
  // Hovering the same button again closes the first popup and opens a new one instead of stacking
  // a second.
  Hover(L"ui_footbar_microphone");
  ASSERT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(first); }));
  ASSERT_EQ(1u, OpenMenus().size());
  EXPECT_NE(first, OpenMenus().front());
  // The remembered popup is gone once it closes by itself.
  const HWND second = OpenMenus().front();
  // The popup is closed from outside the frame, yet the frame's remembered handle is cleared.
  DuiLib::CMenuWnd::DestroyMenu();
  ASSERT_TRUE(testutil::PumpUntil([&] { return !::IsWindow(second); }));
  EXPECT_EQ(nullptr, frame()->volume_popup());
  Hover(L"ui_footbar_speaker");
  EXPECT_EQ(1u, OpenMenus().size());
}

TEST_F(MainFrameTest, DraggingTheVolumeSliderReportsTheNewVolume) {
  Open();
  Hover(L"ui_footbar_speaker");
  ASSERT_EQ(1u, OpenMenus().size());
  const HWND popup = OpenMenus().front();
  DuiLib::CControlUI* control = MenuManager(popup)->FindControl(L"vol_slider");
  auto* slider = static_cast<DuiLib::CSliderUI*>(control->GetInterface(L"Slider"));
  // The slider starts at the client's speaker volume, 40 by the fixture's default, shows its value
  // as its tooltip and carries the device as its tag.
  EXPECT_EQ(40, slider->GetValue());
  EXPECT_STREQ(L"40", slider->GetToolTip().GetData());
  EXPECT_EQ(static_cast<UINT_PTR>(kMediaAudioSpeaker), slider->GetTag());

  client_.calls.clear();
  const RECT track = slider->GetPos();
  const POINT from = duilib_test::CenterOf(slider->GetThumbRect());
  const POINT to{from.x, track.top + 2};
  ::PostMessageW(popup, WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
  ::PostMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  ::PostMessageW(popup, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  // The volume follows the thumb while it is dragged, before the button is let go.
  ASSERT_TRUE(testutil::PumpUntil([&] { return !client_.calls.empty(); }));
  EXPECT_EQ("OnAudioVolumeChanged 1 " + std::to_string(slider->GetValue()), client_.calls.back());
  ::PostMessageW(popup, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  // Two pumps handle the button-up and whatever its handling posts.
  duilib_test::PumpPending();
  duilib_test::PumpPending();
  EXPECT_EQ("OnAudioVolumeChanged 1 " + std::to_string(slider->GetValue()), client_.calls.back());
  EXPECT_STREQ(std::to_wstring(slider->GetValue()).c_str(), slider->GetToolTip().GetData());
  EXPECT_GT(slider->GetValue(), 90);
}

}  // namespace
}  // namespace mainframe_test
