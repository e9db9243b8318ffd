/*
 * Runs the main window as a client would, through the exported factory, for the tests.
 * RecordingClient turns each delegate call into one line in `calls` and answers from its public
 * fields; frame resizes go only to `resized` and `last_page_area`. SetUp points DuiLib at the test
 * skin package, sets the UI language and builds a fresh facade, and Open then creates, shows and
 * lays out the window. The helpers find controls by name through the frame's paint manager, which
 * frame() takes from the window's user data. Click and Hover settle the window first, so each
 * control's position is current before a message is posted at its centre.
 */
#include "main_frame_fixture.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>

#include "win/com_ptr.h"

#include "mainframe/option_bar_layout.h"
#include "testutil/screenshot.h"
#include "testutil/test_files.h"
#include "testutil/test_process.h"

namespace mainframe_test {
namespace {

constexpr wchar_t kSkinPassword[] = L"Qm7Harbor!Tessel_line2049";

// EnumThreadWindows callback: only visible windows of DuiLib's menu class are collected, so a menu
// that is hidden but not yet destroyed is skipped, and returning TRUE keeps the enumeration going
// over every window of the thread.
BOOL CALLBACK CollectMenu(HWND window, LPARAM found) {
  wchar_t name[64] = L"";
  ::GetClassNameW(window, name, 64);
  if (wcscmp(name, L"DuiLibMenuWnd") == 0 && ::IsWindowVisible(window))
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

}  // namespace

// Logs the source of the close and hands back keep_open as the answer, so a test vetoes the close
// by setting keep_open to true beforehand.
bool RecordingClient::OnMainFrameClosing(bool closed_by_user) {
  Log("OnMainFrameClosing", closed_by_user);
  return keep_open;
}

void RecordingClient::OnBrowserFrameResized(uint64_t id, RECT* area) {
  // Every layout pass repeats it: kept apart from the other calls.
  last_page_area = *area;
  resized.push_back(id);
}

// Each wchar_t is narrowed to a char on its own, so only ASCII addresses come out in the log as
// they were typed.
void RecordingClient::OnUrlEntered(uint64_t id, const wchar_t* url, uint32_t length) {
  const std::wstring text(url, length);
  Log("OnUrlEntered " + std::to_string(id) + " " + std::string(text.begin(), text.end()));
}

void RecordingClient::OnBrandSwitch(uint64_t id, int brand_code) {
  Log("OnBrandSwitch " + std::to_string(id) + " " + std::to_string(brand_code));
}

// Copies at most capacity - 1 characters; wcsncpy fills the rest of that span with nulls when the
// folder is shorter.
void RecordingClient::GetDefaultRecordFolder(wchar_t* buffer, uint32_t capacity) {
  wcsncpy(buffer, default_folder.c_str(), capacity - 1);
}

void RecordingClient::OnRecordFolderChosen(const wchar_t* folder, uint64_t length) {
  const std::wstring text(folder, static_cast<size_t>(length));
  Log("OnRecordFolderChosen " + std::string(text.begin(), text.end()));
}

void RecordingClient::OnAudioVolumeChanged(client_ui::MediaAudioDeviceUI d, int value) {
  Log("OnAudioVolumeChanged " + std::to_string(d) + " " + std::to_string(value));
}

void RecordingClient::OnAudioMuteChanged(client_ui::MediaAudioDeviceUI d, bool mute) {
  Log("OnAudioMuteChanged " + std::to_string(d) + " " + std::to_string(mute));
}

bool RecordingClient::Heard(const std::string& call) const {
  return Count(call) > 0;
}

// Counts whole-line matches only, so "OnRefresh 6" does not match "OnRefresh 60".
int RecordingClient::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingClient::Log(const std::string& name) {
  calls.push_back(name);
}

// Bools and enums arrive here as numbers, so true logs as "1" and a pen mode logs as its value.
void RecordingClient::Log(const std::string& name, uint64_t value) {
  calls.push_back(name + " " + std::to_string(value));
}

void MainFrameTest::SetUp() {
  // The framework tests' environment pointed the framework at their own skins.
  DuiLib::CPaintManagerUI::SetResourceZip((testutil::ProgramFolder() + L"packres").c_str(), false,
                                          kSkinPassword);
  // Tests that switch the language set it back to 2052 before they end, so each test starts from
  // the same language.
  client_ui::SetUiLanguage(2052);
  facade_ = CreateBrowerDuiWnd(::GetModuleHandleW(nullptr), &client_);
}

// Menus are destroyed before the facade is released, so no popup outlives the window; releasing
// the facade destroys an open window, and the pump then handles whatever that destruction posted.
void MainFrameTest::TearDown() {
  DuiLib::CMenuWnd::DestroyMenu();
  facade_.reset();
  duilib_test::PumpPending();
}

void MainFrameTest::Open() {
  ASSERT_TRUE(facade_->CreateMainFrame(nullptr, L"Main window test"));
  facade_->ShowMainFrame(true, true);
  Settle();
}

// Null when the window object stored in the user data is not a MainFrameNubo, or when there is no
// window yet.
MainFrameNubo* MainFrameTest::frame() const {
  return dynamic_cast<MainFrameNubo*>(
      reinterpret_cast<DuiLib::CWindowWnd*>(::GetWindowLongPtrW(hwnd(), GWLP_USERDATA)));
}

DuiLib::CPaintManagerUI& MainFrameTest::pm() const {
  return *frame()->GetPaintManager();
}

DuiLib::CControlUI* MainFrameTest::Control(const wchar_t* name) const {
  return pm().FindControl(name);
}

// The first paint lays the controls out and may post messages; once those are handled, the second
// paint shows their effects.
void MainFrameTest::Settle() const {
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  duilib_test::PumpPending();
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool MainFrameTest::Shown(const wchar_t* name) const {
  DuiLib::CControlUI* control = Control(name);
  return control && control->IsVisible();
}

// An ASSERT here returns only from this helper, so the test goes on after the failure is recorded.
void MainFrameTest::Click(const wchar_t* name) {
  Settle();
  DuiLib::CControlUI* control = Control(name);
  ASSERT_TRUE(control) << "no control " << std::wstring(name).size();
  ClickIn(hwnd(), control);
}

void MainFrameTest::ClickIn(HWND window, DuiLib::CControlUI* control) {
  ASSERT_TRUE(control->IsVisible());
  duilib_test::ClickAt(window, duilib_test::CenterOf(control->GetPos()));
  // A click can close the main window, and a destroyed window is not settled.
  if (::IsWindow(hwnd())) Settle();
}

// Moving to a point off every foot-bar button first means the second move always enters the
// control, so hovering the same button twice is seen twice.
void MainFrameTest::Hover(const wchar_t* name) {
  Settle();
  const POINT centre = duilib_test::CenterOf(Control(name)->GetPos());
  duilib_test::MouseMoveTo(hwnd(), POINT{0, 60});  // off every foot-bar button first
  duilib_test::MouseMoveTo(hwnd(), centre);
}

std::vector<HWND> MainFrameTest::OpenMenus() const {
  std::vector<HWND> menus;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectMenu, reinterpret_cast<LPARAM>(&menus));
  return menus;
}

DuiLib::CPaintManagerUI* MainFrameTest::MenuManager(HWND menu) const {
  DuiLib::CMenuWnd* window = DuiLib::CMenuWnd::FromWindow(menu);
  ::UpdateWindow(menu);
  return window ? window->GetMenuManager() : nullptr;
}

void MainFrameTest::AddTabs(std::initializer_list<uint64_t> ids) {
  // The ASSERT stops at the first tab the facade refuses; the tabs added before it stay.
  for (uint64_t id : ids) ASSERT_TRUE(facade_->CreateBrowserTab(id));
  Settle();
  client_.calls.clear();
}

std::vector<uint64_t> MainFrameTest::TabIds() const {
  std::vector<uint64_t> ids;
  auto* strip = static_cast<DuiLib::COptionBarLayoutUI*>(
      Control(L"ui_browser_tabs")->GetInterface(L"OptbarLayout"));
  // Items come in strip order, and each item's tag is its page id.
  for (int i = 0; i < strip->GetCount(); ++i) ids.push_back(strip->GetItemAt(i)->GetTag());
  return ids;
}

uint64_t MainFrameTest::SelectedTabId() const {
  return frame()->CurrentBrowserId();
}

void MainFrameTest::SavePicture(const wchar_t* name) {
  Settle();
  testutil::MakeFolders(MAINFRAME_ARTEFACT_DIR);
  for (HWND menu : OpenMenus()) ::UpdateWindow(menu);
  duilib_test::PumpPending();
  RECT area;
  ::GetWindowRect(hwnd(), &area);
  EXPECT_TRUE(testutil::SaveScreenPng(
      area, std::wstring(MAINFRAME_ARTEFACT_DIR) + L"/mainframe_" + name + L".png"));
}

// Fills a 16x16 ARGB bitmap, finds the PNG encoder by MIME type among the GDI+ encoders, saves
// into a memory stream and returns the stream's bytes.
std::string SolidPng(uint32_t colour) {
  Gdiplus::Bitmap bitmap(16, 16, PixelFormat32bppARGB);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(colour));
  }
  // GDI+ lists its encoders in two steps: first the count and byte size, then the list into a
  // buffer of that size.
  UINT count = 0, bytes = 0;
  Gdiplus::GetImageEncodersSize(&count, &bytes);
  std::vector<BYTE> buffer(bytes);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, bytes, encoders);
  win::ComPtr<IStream> stream;
  ::CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive());
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(encoders[i].MimeType, L"image/png") == 0)
      bitmap.Save(stream.get(), &encoders[i].Clsid, nullptr);
  }
  STATSTG stat = {};
  stream->Stat(&stat, STATFLAG_NONAME);
  std::string png(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  // Saving leaves the stream position at its end, so it is moved back to the start before the
  // bytes are read.
  const LARGE_INTEGER start = {};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ULONG read = 0;
  stream->Read(&png[0], static_cast<ULONG>(png.size()), &read);
  return png;
}

}  // namespace mainframe_test
