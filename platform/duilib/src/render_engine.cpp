/*
 * Drawing helpers over a GDI device context: solid or translucent fills, rectangle outlines, text,
 * text measuring and skin image strings. An image string is either a bare file name or a key=value
 * list with file/res, source, dest, corner and fade. ParseImageDescription reads it into an
 * ImageDescription. DrawImageString looks the bitmap up through the paint manager and alpha-blends
 * it, whole or as nine parts. GDI+ is started lazily by EnsureGdiplusStarted before any GDI+ use.
 */
#include "duilib/render_engine.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <string>

#include "attribute_parsing.h"
#include "gdiplus_session.h"
#include "win/com_ptr.h"
#include "win/scoped_gdi.h"

namespace DuiLib {

void EnsureGdiplusStarted() {
  // One token for the process. If startup fails it stays 0, and the next call tries again.
  static ULONG_PTR token = 0;
  if (token) return;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

namespace {

struct ImageDescription {
  std::wstring file;
  RECT source = {};
  RECT dest = {};
  RECT corner = {};
  bool has_source = false;
  bool has_dest = false;
  // Constant alpha for AlphaBlend, where 255 means no extra fading.
  BYTE fade = 255;
};

bool ParseImageDescription(LPCTSTR text, ImageDescription* image) {
  if (!text || !*text) return false;
  // Text without '=' is taken as a bare file name.
  if (!wcschr(text, L'=')) {
    image->file = text;
    return true;
  }
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  if (!ParseAttributeList(text, &pairs)) return false;
  for (const auto& pair : pairs) {
    const wchar_t* name = pair.first.c_str();
    const wchar_t* value = pair.second.c_str();
    if (EqualsNoCase(name, L"file") || EqualsNoCase(name, L"res")) {
      image->file = value;
    } else if (EqualsNoCase(name, L"source")) {
      image->source = ParseRect(value);
      image->has_source = true;
    } else if (EqualsNoCase(name, L"dest")) {
      image->dest = ParseRect(value);
      image->has_dest = true;
    } else if (EqualsNoCase(name, L"corner")) {
      image->corner = ParseRect(value);
    } else if (EqualsNoCase(name, L"fade")) {
      // Clamped into the BYTE range. Example: fade=300 gives 255 and fade=-5 gives 0.
      image->fade = static_cast<BYTE>(std::min(255, std::max(0, ParseInt(value))));
    }
  }
  // A list that names no file is rejected, so DrawImageString draws nothing and returns false.
  return !image->file.empty();
}

void DrawPart(HDC hDC, HDC image_dc, BLENDFUNCTION blend, int dx, int dy, int dw, int dh, int sx,
              int sy, int sw, int sh) {
  // Skips empty or inverted parts, which a nine-part layout produces when corners exceed the image
  // or destination size.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  ::AlphaBlend(hDC, dx, dy, dw, dh, image_dc, sx, sy, sw, sh, blend);
}

}  // namespace

Gdiplus::Image* CRenderEngine::GdiplusLoadImage(LPVOID pBuf, size_t dwSize) {
  // Refuses null, empty and sizes above what fits in the ULONG count passed to IStream::Write.
  if (!pBuf || dwSize == 0 || dwSize > 0x7FFFFFFF) return nullptr;
  EnsureGdiplusStarted();
  // A stream over memory of its own, which goes with the stream's last reference.
  win::ComPtr<IStream> stream;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive()))) return nullptr;
  // The cast keeps the full count, given the bound checked on entry.
  const ULONG size = static_cast<ULONG>(dwSize);
  ULONG written = 0;
  if (FAILED(stream->Write(pBuf, size, &written)) || written != size) return nullptr;
  const LARGE_INTEGER start = {};
  // Write left the position at the end, so it is moved back to the start for decoding.
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return nullptr;
  // The image keeps its own reference to the stream for as long as it needs it.
  Gdiplus::Image* image = Gdiplus::Image::FromStream(stream.get());
  // A failed decode can still return an object. It is freed here, so callers see only nullptr or a
  // usable image.
  if (image && image->GetLastStatus() != Gdiplus::Ok) {
    delete image;
    image = nullptr;
  }
  return image;
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
  // The colour's top byte is alpha.
  const BYTE alpha = static_cast<BYTE>(color >> 24);
  // Fully transparent colours and empty rectangles draw nothing.
  if (alpha == 0 || rc.right <= rc.left || rc.bottom <= rc.top) return;
  // Opaque colours use a plain GDI fill. Anything else goes through GDI+ so it blends with what is
  // underneath.
  if (alpha == 255) {
    const win::ScopedBrush brush(::CreateSolidBrush(ToColorRef(color)));
    ::FillRect(hDC, &rc, brush.get());
    return;
  }
  EnsureGdiplusStarted();
  Gdiplus::Graphics graphics(hDC);
  Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
  graphics.FillRectangle(&brush, static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                         static_cast<INT>(rc.right - rc.left),
                         static_cast<INT>(rc.bottom - rc.top));
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor) {
  if (nSize <= 0) return;
  // Top and bottom bands span the full width, and the side bands fit between them, so no pixel is
  // painted twice. That matters for translucent colours. Example: rc 0,0,10,10 with size 2 gives
  // sides covering y 2..8.
  DrawColor(hDC, RECT{rc.left, rc.top, rc.right, rc.top + nSize}, dwPenColor);
  DrawColor(hDC, RECT{rc.left, rc.bottom - nSize, rc.right, rc.bottom}, dwPenColor);
  DrawColor(hDC, RECT{rc.left, rc.top + nSize, rc.left + nSize, rc.bottom - nSize}, dwPenColor);
  DrawColor(hDC, RECT{rc.right - nSize, rc.top + nSize, rc.right, rc.bottom - nSize}, dwPenColor);
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem,
                                    const RECT& rcPaint, LPCTSTR pStrImage) {
  ImageDescription image;
  // Returns false only for a missing manager, an unparsable string or an unknown image.
  // Clipped-away or empty drawing still returns true.
  if (!pManager || !ParseImageDescription(pStrImage, &image)) return false;
  const TImageInfo* bitmap = pManager->GetImage(image.file.c_str());
  if (!bitmap) return false;

  RECT source = {0, 0, bitmap->nX, bitmap->nY};
  if (image.has_source) {
    // The source rectangle is clamped to the bitmap's size.
    source.left = std::max(0L, image.source.left);
    source.top = std::max(0L, image.source.top);
    source.right = std::min<LONG>(bitmap->nX, image.source.right);
    source.bottom = std::min<LONG>(bitmap->nY, image.source.bottom);
  }
  RECT dest = rcItem;
  if (image.has_dest) {
    // Dest offsets are relative to rcItem and are cut back to it.
    dest = RECT{rcItem.left + image.dest.left, rcItem.top + image.dest.top,
                rcItem.left + image.dest.right, rcItem.top + image.dest.bottom};
    ::IntersectRect(&dest, &dest, &rcItem);
  }
  RECT visible;
  // Nothing inside the paint area counts as success.
  if (!::IntersectRect(&visible, &dest, &rcPaint)) return true;
  if (source.right <= source.left || source.bottom <= source.top) return true;

  const win::ScopedMemoryDc image_dc(::CreateCompatibleDC(hDC));
  const win::ScopedSelectObject selection(image_dc.get(), bitmap->hBitmap);
  const int saved = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, visible.left, visible.top, visible.right, visible.bottom);
  // AC_SRC_ALPHA blends with the bitmap's per-pixel alpha, scaled further by fade.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, image.fade, AC_SRC_ALPHA};

  const RECT& c = image.corner;
  const int sw = source.right - source.left, sh = source.bottom - source.top;
  const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  // An all-zero corner stretches the whole source over dest.
  if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
    DrawPart(hDC, image_dc.get(), blend, dest.left, dest.top, dw, dh, source.left, source.top, sw,
             sh);
  } else {
    // Nine parts: corners unscaled, edges stretched along their length, the middle both ways.
    const int src_x[4] = {source.left, source.left + c.left, source.right - c.right, source.right};
    // Column and row boundaries in source and destination. The same corner sizes are used at both
    // ends, so corners keep their pixel size. Example: corner 4 on each side, source 20x20, dest
    // 100x40 gives a middle column 92 px wide drawn from 12 source pixels.
    const int src_y[4] = {source.top, source.top + c.top, source.bottom - c.bottom, source.bottom};
    const int dst_x[4] = {dest.left, dest.left + c.left, dest.right - c.right, dest.right};
    const int dst_y[4] = {dest.top, dest.top + c.top, dest.bottom - c.bottom, dest.bottom};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        DrawPart(hDC, image_dc.get(), blend, dst_x[col], dst_y[row], dst_x[col + 1] - dst_x[col],
                 dst_y[row + 1] - dst_y[row], src_x[col], src_y[row], src_x[col + 1] - src_x[col],
                 src_y[row + 1] - src_y[row]);
      }
    }
  }
  ::RestoreDC(hDC, saved);
  return true;
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText,
                             DWORD dwTextColor, int iFont, UINT uStyle) {
  // Empty text or a missing manager draws nothing.
  if (!pstrText || !*pstrText || !pManager) return;
  // The scoped selection restores the DC's previous font on return.
  const win::ScopedSelectObject font(hDC, pManager->GetFont(iFont));
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, ToColorRef(dwTextColor));
  ::DrawTextW(hDC, pstrText, -1, &rc, uStyle | DT_NOPREFIX);
}

// DT_NOPREFIX keeps '&' literal in both drawing and measuring, so measured and drawn widths agree.
SIZE CRenderEngine::GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont) {
  SIZE size = {0, 0};
  // Without a manager or DC the size is 0x0.
  if (!pManager || !hDC) return size;
  RECT rc = {0, 0, 0, 0};
  {
    // A single space is measured for empty text, so the height is still the font's line height
    // while the width stays 0.
    const win::ScopedSelectObject font(hDC, pManager->GetFont(iFont));
    ::DrawTextW(hDC, pstrText && *pstrText ? pstrText : L" ", -1, &rc,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  }
  size.cx = pstrText && *pstrText ? rc.right - rc.left : 0;
  size.cy = rc.bottom - rc.top;
  return size;
}

}  // namespace DuiLib
