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
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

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

}  // namespace

bool SaveScreenPng(const RECT& area, const std::wstring& path) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return false;
  const GdiplusSession session;
  CLSID png;
  if (!session.ok() || !PngEncoder(&png)) return false;
  const win::ScopedWindowDc screen(nullptr);
  const win::ScopedMemoryDc memory_dc(::CreateCompatibleDC(screen.get()));
  const win::ScopedBitmap bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
  {
    const win::ScopedSelectObject selection(memory_dc.get(), bitmap.get());
    ::BitBlt(memory_dc.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
  }
  Gdiplus::Bitmap picture(bitmap.get(), nullptr);
  return picture.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

}  // namespace testutil
