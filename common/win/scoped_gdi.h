#pragma once
// Owners for GDI painting: objects the program created (pens, brushes, fonts, bitmaps),
// memory device contexts, and a selection into a device context that is undone when the
// owner goes. Declare the selection after the object it selects, so the object is
// deselected before it is deleted.

#include <windows.h>

#include "win/scoped_handle.h"

namespace win {

// Objects of CreatePen, CreateSolidBrush, CreateFontIndirectW, CreateDIBSection and the like.
template <typename T>
using ScopedGdiObject = ScopedGeneric<NullIsEmptyTraits<T, &::DeleteObject>>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPen = ScopedGdiObject<HPEN>;

// Device contexts of CreateCompatibleDC.
using ScopedMemoryDc = ScopedGeneric<NullIsEmptyTraits<HDC, &::DeleteDC>>;

// The device context of a window's client area (GetDC), released when it goes.
class ScopedWindowDc {
 public:
  explicit ScopedWindowDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
  ~ScopedWindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  ScopedWindowDc(const ScopedWindowDc&) = delete;
  ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;

  HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects `object` into `dc` and puts the previous object back when it goes.
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC dc, HGDIOBJ object) noexcept
      : dc_(dc), previous_(object ? ::SelectObject(dc, object) : nullptr) {}
  ~ScopedSelectObject() {
    if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace win
