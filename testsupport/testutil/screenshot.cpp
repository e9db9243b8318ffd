/*
 * Captures an area of a device context into a PNG file with GDI+. Both public functions get a
 * device context (the screen's or a window's) and hand an area of it to SaveDcPng. SaveDcPng
 * starts GDI+ for the one call, looks up the PNG encoder, copies the area with BitBlt into a
 * compatible memory bitmap, and saves that bitmap through a Gdiplus::Bitmap.
 */
#include "testutil/screenshot.h"

#include <objidl.h>

#include <gdiplus.h>

#include <vector>

#include "win/scoped_gdi.h"

namespace testutil {
namespace {

// GDI+ for the duration of one picture; its start-up counts, so a process that uses
// GDI+ already is not disturbed.
class GdiplusSession {
 public:
  // ok_ records whether start-up succeeded; token_ only means something when it did.
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    // Shutdown runs only after a successful start-up, with that start-up's token.
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

// The first call gives the encoder count and the total byte size of the table. That size is more
// than count times sizeof(ImageCodecInfo), because the strings the entries point to share the
// buffer. So the buffer is sized in bytes and reinterpreted. Returns false when no encoder has the
// MIME type image/png.
bool PngEncoder(CLSID* clsid) {
  UINT count = 0, bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<BYTE> buffer(bytes);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
      *clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

// Copies an area of `source` (a screen or window DC) into a PNG file.
bool SaveDcPng(HDC source, int left, int top, int width, int height, const std::wstring& path) {
  // An empty or inverted area, such as a RECT with right below left, fails before GDI+ is started.
  if (width <= 0 || height <= 0) return false;
  const GdiplusSession session;
  CLSID png;
  if (!session.ok() || !PngEncoder(&png)) return false;
  const win::ScopedMemoryDc memory_dc(::CreateCompatibleDC(source));
  const win::ScopedBitmap bitmap(::CreateCompatibleBitmap(source, width, height));
  {
    const win::ScopedSelectObject selection(memory_dc.get(), bitmap.get());
    ::BitBlt(memory_dc.get(), 0, 0, width, height, source, left, top, SRCCOPY);
  }
  // A null palette: the bitmap's own pixel format is used.
  Gdiplus::Bitmap picture(bitmap.get(), nullptr);
  return picture.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

}  // namespace

bool SaveScreenPng(const RECT& area, const std::wstring& path) {
  const win::ScopedWindowDc screen(nullptr);
  // Width and height come from the rectangle's edges: {100,50,400,250} saves 300 by 200 pixels
  // taken from (100,50).
  return SaveDcPng(screen.get(), area.left, area.top, area.right - area.left,
                   area.bottom - area.top, path);
}

bool SaveWindowPng(HWND window, const std::wstring& path) {
  RECT client;
  if (!::GetClientRect(window, &client)) return false;
  const win::ScopedWindowDc window_dc(window);
  // A client rectangle always has left and top at 0, so right and bottom are its width and height.
  return SaveDcPng(window_dc.get(), 0, 0, client.right, client.bottom, path);
}

}  // namespace testutil
