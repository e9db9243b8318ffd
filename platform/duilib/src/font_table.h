#pragma once
// The fonts of one paint manager by id, and which of them is the default.

#include <windows.h>

#include <vector>

#include "win/scoped_gdi.h"

namespace DuiLib {

class FontTable {
 public:
  // Makes the font and files it under `id`, replacing a font of the same id (which also
  // hands over the default role). Null when the font cannot be made.
  HFONT Add(int id, const wchar_t* face, int pixel_height, bool bold, bool underline, bool italic,
            bool make_default);
  // Null for an unknown id.
  HFONT Find(int id) const;
  // A <Font default="true">, or null.
  HFONT default_font() const { return default_font_; }
  // Made from the system's GUI font on first use, for trees that name no font at all.
  HFONT Fallback();

 private:
  struct Entry {
    int id;
    win::ScopedFont font;
  };
  std::vector<Entry> entries_;
  HFONT default_font_ = nullptr;  // one of entries_
  win::ScopedFont fallback_;
};

}  // namespace DuiLib
