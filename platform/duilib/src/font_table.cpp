/*
 * Owns fonts created from a face, pixel height and style flags, keyed by integer id, plus a
 * default font and a fallback made on first use. Adding an id already present replaces its font in
 * place, and the default follows the replacement.
 */
#include "font_table.h"

#include <algorithm>
#include <cwchar>

namespace DuiLib {

HFONT FontTable::Add(int id, const wchar_t* face, int pixel_height, bool bold, bool underline,
                     bool italic, bool make_default) {
  LOGFONTW description = {};
  // A negative height asks for a character height in pixels; sizes below 1 become 1, so size 0
  // gives -1.
  description.lfHeight = -std::max(1, pixel_height);
  description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  description.lfUnderline = underline;
  description.lfItalic = italic;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = ANTIALIASED_QUALITY;
  wcsncpy_s(description.lfFaceName, face ? face : L"", _TRUNCATE);
  win::ScopedFont font(::CreateFontIndirectW(&description));
  // When creation fails the table is left unchanged.
  if (!font) return nullptr;
  const HFONT handle = font.get();
  const auto same_id = std::find_if(entries_.begin(), entries_.end(),
                                    [id](const Entry& entry) { return entry.id == id; });
  if (same_id != entries_.end()) {
    if (default_font_ == same_id->font.get()) default_font_ = handle;
    same_id->font = std::move(font);
  } else {
    entries_.push_back(Entry{id, std::move(font)});
  }
  if (make_default) default_font_ = handle;
  return handle;
}

HFONT FontTable::Find(int id) const {
  for (const Entry& entry : entries_) {
    if (entry.id == id) return entry.font.get();
  }
  return nullptr;
}

HFONT FontTable::Fallback() {
  if (!fallback_) {
    LOGFONTW description = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
    // The fallback keeps the stock GUI face but uses a 12-pixel height, and is created on first
    // use.
    description.lfHeight = -12;
    description.lfQuality = ANTIALIASED_QUALITY;
    fallback_.reset(::CreateFontIndirectW(&description));
  }
  return fallback_.get();
}

}  // namespace DuiLib
