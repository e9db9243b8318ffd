/*
 * Implements the shared test helpers. A global gtest environment points the framework at the
 * zipped test skins once before any test. The other helpers pump messages through the framework's
 * pre-translation, post mouse input and read pixels. TestWindow builds its UI from a named skin
 * and appends each notification, click, menu command and application message that reaches it to
 * public vectors the tests inspect.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include "testutil/test_files.h"
#include "win/scoped_gdi.h"

namespace duilib_test {
namespace {

// Test skins and images are read from the zip built next to the test program.
class SkinEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    DuiLib::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    DuiLib::CPaintManagerUI::SetResourceZip(SkinZipPath().c_str(), false, SkinZipPassword());
  }
};

// Registration happens during static initialisation, before the tests run; gtest takes ownership
// of the environment.
const ::testing::Environment* const kSkinEnvironment =
    ::testing::AddGlobalTestEnvironment(new SkinEnvironment);

// A control type the test skins use under a name the framework does not know.
class GaugeUI : public DuiLib::CControlUI {
 public:
  LPCTSTR GetClass() const override { return L"GaugeUI"; }
  LPVOID GetInterface(LPCTSTR name) override {
    // Asked for Gauge, in any case, it returns itself; every other name goes to the base.
    return _wcsicmp(name, L"Gauge") == 0 ? this : CControlUI::GetInterface(name);
  }
};

}  // namespace

std::wstring SkinZipPath() {
  return testutil::ProgramFolder() + L"duilib_test_skins.zip";
}
const wchar_t* SkinZipPassword() {
  return DUILIB_TEST_PASSWORD;
}

ScopedResourceZip::ScopedResourceZip(const std::wstring& zip, const wchar_t* password) {
  DuiLib::CPaintManagerUI::SetResourceZip(zip.c_str(), false, password);
}

ScopedResourceZip::~ScopedResourceZip() {
  // Restores the default skin zip, not whichever zip was active before, so nested instances do not
  // restore each other.
  DuiLib::CPaintManagerUI::SetResourceZip(SkinZipPath().c_str(), false, SkinZipPassword());
}

void PumpPending() {
  // Passing the framework's TranslateMessage sends each message through its pre-translation before
  // dispatch.
  testutil::PumpPending(&DuiLib::CPaintManagerUI::TranslateMessage);
}

POINT CenterOf(const RECT& rc) {
  // Uses integer halves: {10, 10, 25, 20} gives {17, 15}.
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void MouseMoveTo(HWND hwnd, POINT pt, WPARAM keys) {
  ::PostMessageW(hwnd, WM_MOUSEMOVE, keys, MAKELPARAM(pt.x, pt.y));
  PumpPending();
}

// The move comes first so the control under the point is tracked before the press; all three
// messages are queued, and one pump dispatches them in order.
void ClickAt(HWND hwnd, POINT pt) {
  ::PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  ::PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  PumpPending();
}

TestWindow::TestWindow(const wchar_t* skin_file) : skin_file_(skin_file) {}

TestWindow::~TestWindow() {
  if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

DuiLib::CDuiString TestWindow::GetSkinFolder() {
  return L"Skin";
}
DuiLib::CDuiString TestWindow::GetSkinFile() {
  return skin_file_.c_str();
}
LPCTSTR TestWindow::GetWindowClassName() const {
  return L"DuiLibTestWindow";
}

DuiLib::CControlUI* TestWindow::CreateControl(LPCTSTR pstrClass) {
  return _wcsicmp(pstrClass, L"MyGauge") == 0 ? new GaugeUI : nullptr;
}

void TestWindow::Notify(DuiLib::TNotifyUI& msg) {
  // Runs before recording, so a handler sees the earlier notifications in the vector but not the
  // current one.
  if (on_notify) on_notify(msg);
  // A notification without a sender is recorded with an empty name.
  notifications.push_back(Notification{msg.sType.GetData(),
                                       msg.pSender ? msg.pSender->GetName().GetData() : L"",
                                       msg.wParam, msg.lParam});
  WindowImplBase::Notify(msg);
}

void TestWindow::OnClick(DuiLib::TNotifyUI& msg) {
  clicks.push_back(msg.pSender->GetName().GetData());
  WindowImplBase::OnClick(msg);
}

LRESULT TestWindow::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg == WM_MENUCLICK) {
    auto* command = reinterpret_cast<DuiLib::MenuCmd*>(wParam);
    // wParam carries a MenuCmd; its name is copied out before the command is freed with DeletePtr,
    // and returning here keeps menu clicks out of custom_messages.
    menu_commands.push_back(command->szName);
    DuiLib::CPaintManagerUI::DeletePtr(command);
    return 0;
  }
  // WM_APP up to 0xBFFF is the application-private range; registered messages from 0xC000 up are
  // not recorded.
  if (uMsg >= WM_APP && uMsg < 0xC000) custom_messages.push_back(uMsg);
  return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

LRESULT TestWindow::MessageHandler(UINT uMsg, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                   bool& bHandled) {
  if (uMsg >= WM_APP && uMsg < 0xC000) pre_translated.push_back(uMsg);
  // Zero turns swallowing off, so only a nonzero swallow_message that matches is marked handled.
  bHandled = swallow_message != 0 && uMsg == swallow_message;
  return 0;
}

void TestWindow::OnFinalMessage(HWND hWnd) {
  ++final_messages;
  WindowImplBase::OnFinalMessage(hWnd);
}

HWND TestWindow::CreateShown(HWND parent) {
  return CreateDuiWindow(parent, L"DuiLib test", WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                         0);
}

int TestWindow::CountNotifications(const wchar_t* type, const wchar_t* sender) const {
  int count = 0;
  for (const Notification& n : notifications) {
    // A null sender matches every sender.
    if (n.type == type && (!sender || n.sender == sender)) ++count;
  }
  return count;
}

namespace {

DWORD RgbOf(COLORREF color) {
  // COLORREF keeps red in the low byte, and this reorders it to 0x00RRGGBB: RGB(0x80, 0x30, 0xC0)
  // becomes 0x8030C0. A failed GetPixel (CLR_INVALID) comes out as 0xFFFFFF, the same as white.
  return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

}  // namespace

DWORD PixelAt(HWND hwnd, POINT pt) {
  return RgbOf(::GetPixel(win::ScopedWindowDc(hwnd).get(), pt.x, pt.y));
}

DWORD ScreenPixelAt(POINT pt) {
  // A null window reads the screen, so the value returned is whatever lies on top at the point.
  return RgbOf(::GetPixel(win::ScopedWindowDc(nullptr).get(), pt.x, pt.y));
}

// An existing folder only makes the create call fail. The old file is deleted so a stale
// screenshot cannot pass for a new one.
std::wstring ArtefactPath(const wchar_t* file_name) {
  ::CreateDirectoryW(DUILIB_ARTEFACT_DIR, nullptr);
  const std::wstring path = std::wstring(DUILIB_ARTEFACT_DIR) + L"/" + file_name;
  ::DeleteFileW(path.c_str());
  return path;
}

}  // namespace duilib_test
