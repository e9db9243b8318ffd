// Pictures of the main window in each language and state, saved as build artefacts.
#include "main_frame_fixture.h"

namespace mainframe_test {
namespace {

struct Language {
  uint32_t id;
  const wchar_t* tag;
};

constexpr Language kLanguages[] = {{2052, L"zh-CN"}, {1028, L"zh-TW"}, {1033, L"en"}};

// Runs once per language in kLanguages and saves pictures named state_tag, such as tabs_en.
class ScreenshotTest : public MainFrameTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // The language is set before Open so the window is built with that language's texts.
    facade_->SetCurLang(GetParam().id);
    Open();
    // Three tabs cover short titles with favicons, and a title too long for its tab on a page with
    // a load error and an address.
    facade_->CreateBrowserTab(1);
    facade_->SetTitle(1, "Lesson \xE8\xAF\xBE\xE5\xA0\x82 1");
    facade_->CreateBrowserTab(2);
    facade_->SetTitle(2, "Homework \xE4\xBD\x9C\xE4\xB8\x9A");
    facade_->CreateBrowserTab(3);
    facade_->SetTitle(3, "A long title that does not fit into its tab at all");
    facade_->SetLoading(3, false);
    facade_->SetLoadError(3, true);
    facade_->SetUrlAddr(3, "https://class.example.org/room/42");
    facade_->SetWebrtcStats(35, 1.5);
    const std::string green = SolidPng(0xFF2FA85A), orange = SolidPng(0xFFF08C20);
    facade_->SetFavicon(1, green.data(), reinterpret_cast<void*>(green.size()));
    facade_->SetFavicon(2, orange.data(), reinterpret_cast<void*>(orange.size()));
    Settle();
  }
  // Tears the frame down first, then sets the language back to 2052 for later tests.
  void TearDown() override {
    MainFrameTest::TearDown();
    client_ui::SetUiLanguage(2052);
  }
  std::wstring Name(const wchar_t* state) const {
    return std::wstring(state) + L"_" + GetParam().tag;
  }
};

TEST_P(ScreenshotTest, MainStates) {
  SavePicture(Name(L"tabs").c_str());

  Click(L"ui_elem_start_scrrec");
  SavePicture(Name(L"recording_prompt").c_str());
  Click(L"ui_btn_scr_rec_start_yes");
  Click(L"ui_elem_stop_scrrec");
  SavePicture(Name(L"stop_confirmation").c_str());
  Click(L"ui_btn_scr_rec_stop_yes");
  SavePicture(Name(L"recording_tips").c_str());
  // Closes the tips popup so it does not cover the next picture.
  DuiLib::CMenuWnd::DestroyMenu();

  facade_->SetUpdatePrompt(true);
  SavePicture(Name(L"update_prompt").c_str());
  facade_->SetUpdatePrompt(false);

  Click(L"ui_btn_settings");
  SavePicture(Name(L"settings_menu").c_str());
  DuiLib::CMenuWnd::DestroyMenu();
  duilib_test::PumpPending();

  Hover(L"ui_footbar_speaker");
  SavePicture(Name(L"volume_popup").c_str());
  DuiLib::CMenuWnd::DestroyMenu();
  duilib_test::PumpPending();

  // Lays out first so the pen status buttons have positions and the status popup can open.
  Settle();
  facade_->SetDigitPenConnStatus(true);
  Settle();
  facade_->SetDigitPenConnStatus(true);
  SavePicture(Name(L"pen_status").c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotTest, ::testing::ValuesIn(kLanguages));

}  // namespace
}  // namespace mainframe_test
