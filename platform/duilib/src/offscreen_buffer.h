#pragma once
// The picture a paint manager draws into before it reaches the screen, so the window
// never shows a half-drawn tree. Kept between paints and remade when the size changes.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "win/scoped_gdi.h"

namespace DuiLib {

class OffscreenBuffer {
 public:
  // A memory DC with a cx x cy 32-bit bitmap selected; null when it cannot be made.
  HDC Get(int cx, int cy);
  // The pixels of the last Get, top row first, 0xAARRGGBB; GdiFlush before reading.
  uint32_t* bits() const { return bits_; }
  void Free();

 private:
  // Declared in this order so the bitmap is deselected before it and the DC go.
  win::ScopedMemoryDc dc_;
  win::ScopedBitmap bitmap_;
  std::optional<win::ScopedSelectObject> selection_;
  SIZE size_ = {};
  uint32_t* bits_ = nullptr;
};

}  // namespace DuiLib
