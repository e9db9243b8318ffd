/*
 * Loads each named image once through the resource store, decodes it with GDI+ and keeps it as a
 * premultiplied 32-bit top-down DIB section in a map keyed by name. Get lowercases the name for
 * the key and returns a cached entry or a cached failure at once. Otherwise it reads, decodes and
 * stores the result, null included, so a missing or broken image is read and reported to the
 * debugger only on its first request. DecodeImage locks the whole bitmap as PARGB and copies it
 * row by row into the DIB.
 */
#include "image_cache.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "attribute_parsing.h"
#include "duilib/render_engine.h"
#include "resource_store.h"

namespace DuiLib {
namespace {

// Copies the decoded pixels, premultiplied, into a top-down 32-bit DIB section.
std::unique_ptr<ImageCache::Entry> DecodeImage(std::vector<uint8_t>& bytes) {
  std::unique_ptr<Gdiplus::Image> image(
      CRenderEngine::GdiplusLoadImage(bytes.data(), bytes.size()));
  if (!image || image->GetType() != Gdiplus::ImageTypeBitmap) return nullptr;
  auto* bitmap = static_cast<Gdiplus::Bitmap*>(image.get());
  const INT width = static_cast<INT>(bitmap->GetWidth());
  const INT height = static_cast<INT>(bitmap->GetHeight());
  // Rejects empty images and any side over 16384 pixels before a DIB of width times height times 4
  // bytes is made; at the limit that is 16384*16384*4 bytes, 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data = {};
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) !=
      Gdiplus::Ok) {
    return nullptr;
  }
  BITMAPINFO layout = {};
  layout.bmiHeader.biSize = sizeof(layout.bmiHeader);
  layout.bmiHeader.biWidth = width;
  layout.bmiHeader.biHeight = -height;  // top-down
  layout.bmiHeader.biPlanes = 1;
  layout.bmiHeader.biBitCount = 32;
  layout.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  auto entry = std::make_unique<ImageCache::Entry>();
  entry->bitmap.reset(::CreateDIBSection(nullptr, &layout, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (entry->bitmap) {
    entry->info.hBitmap = entry->bitmap.get();
    entry->info.nX = width;
    entry->info.nY = height;
    for (INT y = 0; y < height; ++y) {
      // Stride is in bytes and can be larger than width*4, so each source row is found from it,
      // divided by 4 for 32-bit pixels, while destination rows are packed at exactly width pixels.
      const auto* from =
          static_cast<const uint32_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride / 4;
      auto* to = static_cast<uint32_t*>(bits) + static_cast<ptrdiff_t>(y) * width;
      memcpy(to, from, static_cast<size_t>(width) * 4);
      // bAlpha turns true at the first pixel whose alpha is not 0xFF and stays true; after that
      // the remaining rows are still copied but no longer scanned.
      for (INT x = 0; x < width && !entry->info.bAlpha; ++x) {
        entry->info.bAlpha = (to[x] >> 24) != 0xFF;
      }
    }
  }
  // Unlocked on both paths, so a failed CreateDIBSection doesn't leave the GDI+ bitmap locked.
  bitmap->UnlockBits(&data);
  if (!entry->bitmap) return nullptr;
  return entry;
}

}  // namespace

ImageCache::ImageCache() = default;
ImageCache::~ImageCache() = default;

const TImageInfo* ImageCache::Get(LPCTSTR name) {
  if (!name || !*name) return nullptr;
  const std::wstring key = LowerCase(name);
  const auto found = entries_.find(key);
  // A stored null entry is a remembered failure, answered without reading the resource again.
  if (found != entries_.end()) return found->second ? &found->second->info : nullptr;
  std::vector<uint8_t> bytes;
  std::wstring error;
  std::unique_ptr<Entry> decoded;
  if (ResourceStore::Instance().Read(name, &bytes, &error)) {
    decoded = DecodeImage(bytes);
    if (!decoded) error = std::wstring(name) + L": not an image";
  }
  if (!decoded) ::OutputDebugStringW((L"DuiLib: cannot load image " + error + L"\n").c_str());
  // Stored under the lowercased key even when decoding failed, so later lookups of any spelling of
  // the name hit this slot.
  std::unique_ptr<Entry>& slot = entries_[key];
  slot = std::move(decoded);
  return slot ? &slot->info : nullptr;
}

}  // namespace DuiLib
