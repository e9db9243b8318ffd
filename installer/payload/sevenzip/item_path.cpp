#include "payload/sevenzip/item_path.h"

#include "fsprim/path_roots.h"

namespace setup {
namespace {

// Windows drops trailing dots and spaces from names, so ". ." or "..." can act as "."
// or ".." on some paths; none of them is a real file name either.
bool IsDotsAndSpacesOnly(const wchar_t* begin, const wchar_t* end) {
  bool any_dot = false;
  for (const wchar_t* c = begin; c != end; ++c) {
    if (*c == L'.') {
      any_dot = true;
    } else if (*c != L' ') {
      return false;
    }
  }
  return any_dot;
}

}  // namespace

bool IsContainedItemPath(const wchar_t* item_path) {
  if (!item_path || !*item_path || IsPathSeparator(item_path[0])) return false;
  const wchar_t* component = item_path;
  for (const wchar_t* c = item_path;; ++c) {
    if (*c == L':') return false;
    if (*c == L'\0' || IsPathSeparator(*c)) {
      if (IsDotsAndSpacesOnly(component, c)) return false;
      if (*c == L'\0') return true;
      component = c + 1;
    }
  }
}

}  // namespace setup
