/*
 * Checks what the framework paints by reading it back pixel by pixel. It covers the colours,
 * images, state sprites and frames of showcase.xml, a custom control that fills the rectangle
 * handed to its DoPaint, and layered windows seen on the screen. PaintTest creates and paints the
 * showcase window before each test. ShowcaseWindow adds the custom control to the skin's control
 * factory, and ColourNear compares pixels with a tolerance per channel.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"
#include "win/scoped_gdi.h"

namespace duilib_test {
namespace {

// Colours are compared per channel with some slack: text anti-aliasing and image
// scaling blend neighbouring pixels.
::testing::AssertionResult ColourNear(DWORD expected, DWORD actual) {
  // Shifts of 0, 8 and 16 take the blue, green and red bytes of 0x00RRGGBB; the top byte is not
  // compared.
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((expected >> shift) & 0xFF);
    const int b = static_cast<int>((actual >> shift) & 0xFF);
    // More than 24 apart on any channel fails. Against 0x2B579A, 0x2B5780 fails on blue (0x9A -
    // 0x80 = 26), while 0x2B5782 passes with 24.
    if (std::abs(a - b) > 24) {
      wchar_t text[64];
      swprintf_s(text, L"expected %06lX, painted %06lX", expected, actual);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// Like a favicon: after the usual painting it stretches its picture (here a plain
// colour) over the rectangle DoPaint was given.
class StretchIconUI : public DuiLib::CControlUI {
 public:
  // In the 0x00RRGGBB form that PixelAt returns, this is 0x8030C0, the purple the second test
  // looks for.
  static constexpr COLORREF kColour = RGB(0x80, 0x30, 0xC0);
  bool DoPaint(HDC hDC, const RECT& rcPaint, DuiLib::CControlUI* pStopControl) override {
    // The base painting runs first so the fill lands on top of it; its result is passed on
    // unchanged.
    const bool go_on = CControlUI::DoPaint(hDC, rcPaint, pStopControl);
    // The fill covers rcPaint, not GetPos(); AControlDrawsOverItsOwnRectangleOnly checks that the
    // colour still shows on the control only.
    const win::ScopedBrush brush(::CreateSolidBrush(kColour));
    ::FillRect(hDC, &rcPaint, brush.get());
    return go_on;
  }
};

class ShowcaseWindow : public TestWindow {
 public:
  ShowcaseWindow() : TestWindow(L"showcase.xml") {}
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override {
    // Compared case-insensitively; any other class goes to TestWindow, which adds MyGauge and
    // returns null for the rest.
    if (_wcsicmp(pstrClass, L"StretchIcon") == 0) return new StretchIconUI;
    return TestWindow::CreateControl(pstrClass);
  }
};

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_.CreateShown());
    hwnd_ = window_.GetHWND();
    ::UpdateWindow(hwnd_);
    // UpdateWindow above paints synchronously, and the pump then runs what showing and painting
    // posted, so the pixels are final before a test reads them.
    PumpPending();
  }
  RECT PosOf(const wchar_t* name) {
    DuiLib::CControlUI* control = window_.pm().FindControl(name);
    // An unknown name gives an empty rectangle, so its probes sample near the origin and fail on
    // colour instead of crashing.
    return control ? control->GetPos() : RECT{};
  }

  ShowcaseWindow window_;
  HWND hwnd_ = nullptr;
};

TEST_F(PaintTest, PaintsColoursImagesAndStates) {
  const RECT logo = PosOf(L"logo");
  const RECT panel = PosOf(L"panel");
  const RECT bar = PosOf(L"bar");
  const RECT day = PosOf(L"opt_day");
  const RECT night = PosOf(L"opt_night");
  const RECT sprite = PosOf(L"sprite_btn");
  const RECT check = PosOf(L"chk_sound");
  const int bar_y = (bar.top + bar.bottom) / 2;
  struct Probe {
    const char* what;
    POINT at;
    DWORD colour;
  };
  const Probe probes[] = {
      {"title bar colour", {3, 3}, 0x2B579A},
      {"window background", {3, 300}, 0xF4F6FA},
      {"opaque middle of the PNG logo", CenterOf(logo), 0xE03030},
      {"transparent corner of the logo shows the panel", {logo.left + 1, logo.top + 1}, 0xE8ECF0},
      {"panel frame kept at its corner size",
       {panel.left + 2, (panel.top + panel.bottom) / 2},
       0x505A64},
      {"panel middle stretched", {panel.left + 74, panel.top + 36}, 0xE8ECF0},
      {"progress filled with its image", {bar.left + 4, bar_y}, 0x209340},
      {"progress remainder in its background", {bar.right - 4, bar_y}, 0xD8DCE2},
      {"selected option", {day.left + 2, day.top + 2}, 0x2B579A},
      {"unselected option", {night.left + 2, night.top + 2}, 0xE0E4EA},
      {"button sprite: the normal state's part", {sprite.left + 4, sprite.top + 4}, 0x3C78D8},
      {"check box frame at its dest", {check.left + 4, check.top + 12}, 0x505A64},
      {"check mark image at its dest", {check.left + 12, check.top + 12}, 0xE03030},
  };
  for (const Probe& probe : probes) {
    // Each probe reads a client-coordinate pixel of the showcase window, and each failure is
    // labelled with its probe.
    EXPECT_TRUE(ColourNear(probe.colour, PixelAt(hwnd_, probe.at))) << probe.what;
  }

  // Hovering switches the sprite to its hot part.
  MouseMoveTo(hwnd_, CenterOf(sprite));
  ::UpdateWindow(hwnd_);
  // MouseMoveTo's pump dispatches the move, and UpdateWindow then paints the hot part before it is
  // read.
  EXPECT_TRUE(ColourNear(0x5A96F0, PixelAt(hwnd_, POINT{sprite.left + 4, sprite.top + 4})));
}

// What a control draws over the rectangle given to DoPaint lands on the control alone,
// whether the whole window or a part across it is repainted.
TEST_F(PaintTest, AControlDrawsOverItsOwnRectangleOnly) {
  const RECT icon = PosOf(L"icon");
  const RECT row = PosOf(L"icon_row");
  ASSERT_EQ(16, icon.right - icon.left);
  const DWORD purple = 0x8030C0, row_colour = 0xFFF4D0;
  const POINT inside = CenterOf(icon);
  const POINT beside = {icon.right + 3, inside.y};
  const POINT below_right = {row.right - 3, row.bottom - 2};
  // An empty rectangle stands for the whole window; the strip starts 4 pixels inside the icon so
  // the repaint cuts across it.
  const RECT strips[] = {RECT{}, RECT{icon.left + 4, row.top, row.right, row.bottom}};
  for (const RECT& strip : strips) {
    ::InvalidateRect(hwnd_, ::IsRectEmpty(&strip) ? nullptr : &strip, FALSE);
    ::UpdateWindow(hwnd_);
    EXPECT_TRUE(ColourNear(purple, PixelAt(hwnd_, inside)));
    EXPECT_TRUE(ColourNear(row_colour, PixelAt(hwnd_, beside)));
    EXPECT_TRUE(ColourNear(row_colour, PixelAt(hwnd_, below_right)));
  }
}

// A skinned window asking for per-pixel alpha shows the window behind it where its
// picture is transparent.
TEST_F(PaintTest, ALayeredWindowShowsTheWindowBehindItsTransparentParts) {
  TestWindow tip(L"tip.xml");
  const HWND hwnd = tip.CreateShown();
  ASSERT_TRUE(hwnd);
  EXPECT_TRUE(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  // The tip is moved over the showcase without being resized, reordered or activated.
  const POINT at = {20, 266};  // over the showcase's plain background
  ::SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const POINT body = {at.x + 30, at.y + 30}, tip_inside = {at.x + 24, at.y + 6};
  const POINT beside_tip = {at.x + 4, at.y + 3}, corner = {at.x + 59, at.y + 47};
  // Waits for the layered picture to reach the screen before sampling it.
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixelAt(body) == 0xFFFFFF; }));
  EXPECT_EQ(0xFFFFFFu, ScreenPixelAt(tip_inside));
  EXPECT_TRUE(ColourNear(0xF4F6FA, ScreenPixelAt(beside_tip)));
  EXPECT_TRUE(ColourNear(0xF4F6FA, ScreenPixelAt(corner)));
  const RECT area = {0, at.y - 16, 120, at.y + 54};
  EXPECT_TRUE(SaveScreenPng(area, ArtefactPath(L"duilib_layered_tip.png")));
}

TEST_F(PaintTest, SavesAScreenshot) {
  const std::wstring path = ArtefactPath(L"duilib_showcase.png");
  ASSERT_TRUE(SaveWindowPng(hwnd_, path));
  // ArtefactPath deleted any earlier file, so a file found here was written by this run.
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str()));
}

}  // namespace
}  // namespace duilib_test
