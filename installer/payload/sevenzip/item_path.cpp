#include "payload/sevenzip/item_path.h"

namespace setup {
namespace {

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// Windows drops trailing dots and spaces from names, so ". ." or "..." can act as "."
// or ".." on some paths; none of them is a real file name either.
bool IsDotsAndSpacesOnly(const wchar_t* begin, const wchar_t* end) {
  bool anyDot = false;
  for (const wchar_t* c = begin; c != end; ++c) {
    if (*c == L'.') {
      anyDot = true;
    } else if (*c != L' ') {
      return false;
    }
  }
  return anyDot;
}

}  // namespace

bool IsContainedItemPath(const wchar_t* itemPath) {
  if (!itemPath || !*itemPath || IsSeparator(itemPath[0])) return false;
  const wchar_t* component = itemPath;
  for (const wchar_t* c = itemPath;; ++c) {
    if (*c == L':') return false;
    if (*c == L'\0' || IsSeparator(*c)) {
      if (IsDotsAndSpacesOnly(component, c)) return false;
      if (*c == L'\0') return true;
      component = c + 1;
    }
  }
}

}  // namespace setup
