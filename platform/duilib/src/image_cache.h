#pragma once
// The images of one paint manager by resource name: decoded once with GDI+ into
// premultiplied DIB sections that AlphaBlend draws exactly and fast.

#include <map>
#include <memory>
#include <string>

#include "duilib/paint_manager.h"
#include "win/scoped_gdi.h"

namespace DuiLib {

class ImageCache {
 public:
  ImageCache();
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // Read from the resource store and decoded on first use; names compare without regard
  // to case. Null when the image cannot be read or decoded, which is remembered too.
  const TImageInfo* Get(LPCTSTR name);

  struct Entry {
    win::ScopedBitmap bitmap;
    TImageInfo info = {};  // info.hBitmap is bitmap's
  };

 private:
  std::map<std::wstring, std::unique_ptr<Entry>> entries_;  // null: unreadable
};

}  // namespace DuiLib
