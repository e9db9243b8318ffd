// Builds and shows a window from a skin of about 200 controls (texts, nine-part and
// sprite images, options, sliders, progress bars, native edits), then lays it out 100
// times, repaints it 100 times and resizes it 100 times (layout and paint together),
// printing the time of each phase and the process's peak memory.
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>
#include <psapi.h>

#include <UIlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_clock.h"
#include "testutil/test_files.h"

namespace {

// Each row adds eight controls (its HorizontalLayout and seven children), so 24 rows give 192, and
// the title bar and outer layouts add seven more.
constexpr int kRows = 24;
constexpr int kRounds = 100;

// A 240x30 button sprite of four states and a 30x30 framed panel, as PNG files.
bool WriteImages(const std::wstring& folder) {
  // GetImageEncodersSize gives the count and byte size of the encoder table, which
  // GetImageEncoders then fills into one buffer. The PNG encoder is picked out by its MIME type.
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::unique_ptr<BYTE[]> buffer(new BYTE[size]);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.get());
  Gdiplus::GetImageEncoders(count, size, encoders);
  CLSID png = {};
  bool found = false;
  for (UINT i = 0; i < count && !found; ++i) {
    if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
      png = encoders[i].Clsid;
      found = true;
    }
  }
  // Without a PNG encoder no image is written, and wmain stops.
  if (!found) return false;

  // Four 60-pixel-wide states side by side. The skin's Default Button takes 0..60 as normal and
  // 60..120 as hot.
  Gdiplus::Bitmap sprite(240, 30, PixelFormat32bppARGB);
  {
    // The Graphics object lives in its own block, so it is destroyed before the bitmap is saved.
    Gdiplus::Graphics g(&sprite);
    const Gdiplus::Color states[] = {
        Gdiplus::Color(255, 0x3C, 0x78, 0xD8), Gdiplus::Color(255, 0x5A, 0x96, 0xF0),
        Gdiplus::Color(255, 0x28, 0x50, 0xA0), Gdiplus::Color(160, 0xA0, 0xA0, 0xA0)};
    for (int i = 0; i < 4; ++i) {
      Gdiplus::SolidBrush brush(states[i]);
      g.FillRectangle(&brush, i * 60, 0, 60, 30);
    }
  }
  // A 4-pixel frame around a 22x22 middle, matching the rows' corner='4,4,4,4', so the stretched
  // panel keeps its frame.
  Gdiplus::Bitmap panel(30, 30, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&panel);
    Gdiplus::SolidBrush frame(Gdiplus::Color(255, 0x50, 0x5A, 0x64));
    Gdiplus::SolidBrush middle(Gdiplus::Color(220, 0xE8, 0xEC, 0xF0));
    g.FillRectangle(&frame, 0, 0, 30, 30);
    g.FillRectangle(&middle, 4, 4, 22, 22);
  }
  return sprite.Save((folder + L"sprite.png").c_str(), &png, nullptr) == Gdiplus::Ok &&
         panel.Save((folder + L"panel.png").c_str(), &png, nullptr) == Gdiplus::Ok;
}

std::string MakeSkin() {
  // Button images come from the Default entry, so every Button gets the sprite without repeating
  // it. Inner quotes there are written as &quot;.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<Window size=\"900,800\" caption=\"0,0,0,32\">\n"
      " <Font id=\"0\" name=\"Tahoma\" size=\"13\" default=\"true\"/>\n"
      " <Default name=\"Button\" value=\"normalimage=&quot;file='sprite.png' source='0,0,60,30' "
      "corner='3,3,3,3'&quot; hotimage=&quot;file='sprite.png' source='60,0,120,30' "
      "corner='3,3,3,3'&quot; textcolor=&quot;#FFFFFFFF&quot;\"/>\n"
      " <VerticalLayout name=\"root\" bkcolor=\"#FFF4F6FA\">\n"
      "  <HorizontalLayout height=\"32\" bkcolor=\"#FF2B579A\" inset=\"8,0,4,0\">\n"
      "   <Label text=\"Layout benchmark \xE5\xB8\x83\xE5\xB1\x80\" textcolor=\"#FFFFFFFF\"/>\n"
      "   <Button name=\"minbtn\" width=\"32\" text=\"_\"/>\n"
      "   <Button name=\"maxbtn\" width=\"32\" text=\"+\"/>\n"
      "   <Button name=\"closebtn\" width=\"32\" text=\"x\"/>\n"
      "  </HorizontalLayout>\n"
      "  <VerticalLayout inset=\"8,8,8,8\" childpadding=\"4\">\n";
  for (int row = 0; row < kRows; ++row) {
    const std::string n = std::to_string(row);
    xml +=
        "   <HorizontalLayout height=\"26\" childpadding=\"6\" bkimage=\"file='panel.png' "
        "corner='4,4,4,4'\" inset=\"4,2,4,2\">\n"
        "    <Label width=\"90\" text=\"Row " +
        n +
        "\"/>\n"
        "    <Button name=\"btn" +
        n + "\" width=\"80\" text=\"Button " + n +
        "\"/>\n"
        "    <Option name=\"oa" +
        n + "\" width=\"50\" group=\"g" + n +
        "\" text=\"A\" selected=\"true\" selectedbkcolor=\"#FF7FA7E0\"/>\n"
        "    <Option name=\"ob" +
        n + "\" width=\"50\" group=\"g" + n +
        "\" text=\"B\" selectedbkcolor=\"#FF7FA7E0\"/>\n"
        "    <Progress width=\"120\" value=\"" +
        std::to_string(row * 4) +
        "\" bkcolor=\"#FFD8DCE2\" forecolor=\"#FF20A040\"/>\n"
        "    <Slider value=\"" +
        std::to_string(100 - row * 4) + "\" bkcolor=\"#FFD8DCE2\" thumbsize=\"10,20\"/>\n";
    // Rows 0, 5, 10, 15 and 20 get a RichEdit, the native edits; the other rows get wrapped text.
    xml += row % 5 == 0
               ? "    <RichEdit width=\"140\" text=\"edit " + n + "\" bkcolor=\"#FFFFFFFF\"/>\n"
               : "    <Text width=\"140\" text=\"Wrapped text number " + n +
                     " runs on\" textcolor=\"#FF555555\"/>\n";
    xml += "   </HorizontalLayout>\n";
  }
  xml += "  </VerticalLayout>\n </VerticalLayout>\n</Window>\n";
  return xml;
}

// Counts the control itself, plus, recursively, the children of anything that answers the
// Container interface. The cast is valid only because that interface is asked for by name.
int CountControls(DuiLib::CControlUI* control) {
  int count = 1;
  if (auto* container = static_cast<DuiLib::CContainerUI*>(control->GetInterface(L"Container"))) {
    for (int i = 0; i < container->GetCount(); ++i) count += CountControls(container->GetItemAt(i));
  }
  return count;
}

// Loads bench.xml from the temporary folder. pm() exposes the paint manager so wmain can reach the
// control tree.
class BenchWindow : public DuiLib::WindowImplBase {
 public:
  explicit BenchWindow(std::wstring folder) : folder_(std::move(folder)) {}
  DuiLib::CDuiString GetSkinFolder() override { return folder_.c_str(); }
  DuiLib::CDuiString GetSkinFile() override { return L"bench.xml"; }
  LPCTSTR GetWindowClassName() const override { return L"DuiLibBenchWindow"; }
  DuiLib::CPaintManagerUI& pm() { return m_pm; }

 private:
  std::wstring folder_;
};

// Drains queued messages without waiting. DuiLib's TranslateMessage gets the first chance at each
// message.
void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!DuiLib::CPaintManagerUI::TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

// With more than one round, also prints the average per round.
void Report(const char* phase, double total_ms, int rounds) {
  if (rounds > 1) {
    std::printf("%-34s %9.1f ms  (%.2f ms each)\n", phase, total_ms, total_ms / rounds);
  } else {
    std::printf("%-34s %9.1f ms\n", phase, total_ms);
  }
}

}  // namespace

int wmain() {
  Gdiplus::GdiplusStartupInput startup;
  ULONG_PTR token = 0;
  // GDI+ must be running before WriteImages builds bitmaps. It is shut down only after the window
  // is destroyed.
  Gdiplus::GdiplusStartup(&token, &startup, nullptr);

  const testutil::TempFolder skin_folder;
  const std::wstring& folder = skin_folder.path();
  if (!WriteImages(folder) || !testutil::WriteBytes(folder + L"bench.xml", MakeSkin())) {
    std::fprintf(stderr, "cannot write the skin into the temporary folder\n");
    return 1;
  }
  // DuiLib needs the module instance before any window is built.
  DuiLib::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));

  int result = 0;
  {
    // Scoped, so the window is gone before the memory reading and GdiplusShutdown.
    BenchWindow window(folder);
    double start = bench::NowMs();
    if (!window.CreateDuiWindow(nullptr, L"DuiLib layout benchmark",
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0)) {
      std::fprintf(stderr, "the window was not built\n");
      result = 1;
    } else {
      const double built = bench::NowMs() - start;
      start = bench::NowMs();
      window.ShowWindow(true, true);
      ::UpdateWindow(window.GetHWND());
      // The pump lets the first paint finish inside the "shown" time.
      Pump();
      const double shown = bench::NowMs() - start;

      DuiLib::CControlUI* root = window.pm().GetRoot();
      std::printf("skin: %d controls\n", CountControls(root));
      Report("build (parse, create, attach)", built, 1);
      Report("show and first paint", shown, 1);

      // Layout alone: the whole tree placed again, first at the same size (nothing
      // moves), then one pixel narrower every other round (the native edits move too).
      RECT client;
      ::GetClientRect(window.GetHWND(), &client);
      start = bench::NowMs();
      // Same rectangle every round, so no control changes position.
      for (int i = 0; i < kRounds; ++i) root->SetPos(client, false);
      Report("relayout x100, same size", bench::NowMs() - start, kRounds);
      start = bench::NowMs();
      for (int i = 0; i < kRounds; ++i) {
        RECT rc = client;
        // i % 2 alternates between full width and one pixel narrower.
        rc.right -= i % 2;
        root->SetPos(rc, false);
      }
      Report("relayout x100, width +-1", bench::NowMs() - start, kRounds);

      // Painting alone: the whole client area invalidated and painted.
      root->SetPos(client, false);
      // The tree was placed back at full client size first, so painting starts from the original
      // layout.
      start = bench::NowMs();
      // InvalidateRect with a null rectangle marks the whole client area. UpdateWindow then paints
      // it at once, so each round is one full paint.
      for (int i = 0; i < kRounds; ++i) {
        ::InvalidateRect(window.GetHWND(), nullptr, FALSE);
        ::UpdateWindow(window.GetHWND());
      }
      Report("repaint x100", bench::NowMs() - start, kRounds);

      // Both, as a user's resize does: a new client size, layout and paint.
      start = bench::NowMs();
      for (int i = 0; i < kRounds; ++i) {
        // Alternates between 900x800 and 860x770, so every round changes the size.
        window.ResizeClient(900 - (i % 2) * 40, 800 - (i % 2) * 30);
        ::UpdateWindow(window.GetHWND());
      }
      // Delivers messages the resizes queued before the time is read.
      Pump();
      Report("resize, relayout, repaint x100", bench::NowMs() - start, kRounds);
      ::DestroyWindow(window.GetHWND());
      // Delivers the messages that destroying the window queued.
      Pump();
    }
  }

  PROCESS_MEMORY_COUNTERS memory = {};
  // cb must hold the structure's size for GetProcessMemoryInfo to accept it.
  memory.cb = sizeof(memory);
  if (::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory))) {
    // PeakPagefileUsage is the value printed as peak private bytes; both counters are divided by
    // 1048576 to get MiB.
    std::printf("peak working set %.1f MiB, peak private bytes %.1f MiB\n",
                memory.PeakWorkingSetSize / 1048576.0, memory.PeakPagefileUsage / 1048576.0);
  }
  Gdiplus::GdiplusShutdown(token);
  return result;
}
