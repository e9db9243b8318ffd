/*
 * Keeps one memory DC holding a top-down 32-bit DIB section, reused while the requested size stays
 * the same and rebuilt whenever it changes.
 */
#include "offscreen_buffer.h"

namespace DuiLib {

HDC OffscreenBuffer::Get(int cx, int cy) {
  if (dc_ && size_.cx == cx && size_.cy == cy) return dc_.get();
  Free();
  BITMAPINFO layout = {};
  layout.bmiHeader.biSize = sizeof(layout.bmiHeader);
  layout.bmiHeader.biWidth = cx;
  // A negative height makes the rows run top-down.
  layout.bmiHeader.biHeight = -cy;
  layout.bmiHeader.biPlanes = 1;
  layout.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  dc_.reset(::CreateCompatibleDC(nullptr));
  bitmap_.reset(::CreateDIBSection(nullptr, &layout, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dc_ || !bitmap_) {
    Free();
    return nullptr;
  }
  selection_.emplace(dc_.get(), bitmap_.get());
  size_ = SIZE{cx, cy};
  bits_ = static_cast<uint32_t*>(bits);
  return dc_.get();
}

void OffscreenBuffer::Free() {
  selection_.reset();
  bitmap_.reset();
  dc_.reset();
  size_ = SIZE{};
  bits_ = nullptr;
}

}  // namespace DuiLib
