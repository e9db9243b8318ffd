/*
 * Turns the attribute strings of skins into colours, rectangles, sizes, booleans and integers, and
 * splits attribute lists into name and value pairs. Each parser gives 0, false or an empty result
 * for null input instead of failing.
 */
#include "attribute_parsing.h"

#include <cwchar>
#include <cwctype>

namespace DuiLib {
namespace {

// Reads up to `count` comma-separated integers.
void ParseIntegers(const wchar_t* value, long* out, int count) {
  // All parts are zeroed first, so null input, or digits that run out, leaves the remaining parts
  // at 0.
  for (int i = 0; i < count; ++i) out[i] = 0;
  if (!value) return;
  const wchar_t* p = value;
  for (int i = 0; i < count && *p; ++i) {
    wchar_t* end = nullptr;
    out[i] = wcstol(p, &end, 10);
    // A part with no digits ends the parse and keeps the rest at 0. Runs of separators count as
    // one, so "1,,3" gives 1,3,0 and not 1,0,3.
    if (end == p) break;
    p = end;
    while (*p && (std::iswspace(*p) || *p == L',')) ++p;
  }
}

}  // namespace

DWORD ParseColor(const wchar_t* value) {
  if (!value) return 0;
  while (std::iswspace(*value)) ++value;
  if (*value == L'#') {
    const size_t digits = wcslen(value + 1);
    const DWORD color = wcstoul(value + 1, nullptr, 16);
    // The count is of every character after '#'. Up to six means no alpha was written, so the
    // colour is made opaque: "#FF0000" gives 0xFFFF0000. "#80FF0000" keeps its alpha of 0x80.
    return digits <= 6 ? (0xFF000000u | color) : color;
  }
  // The hex and decimal forms are taken as written, with no alpha added, so "0xFF0000" has alpha
  // 0.
  if (value[0] == L'0' && (value[1] == L'x' || value[1] == L'X')) {
    return wcstoul(value + 2, nullptr, 16);
  }
  return wcstoul(value, nullptr, 10);
}

RECT ParseRect(const wchar_t* value) {
  long parts[4];
  ParseIntegers(value, parts, 4);
  return RECT{parts[0], parts[1], parts[2], parts[3]};
}

SIZE ParseSize(const wchar_t* value) {
  long parts[2];
  ParseIntegers(value, parts, 2);
  return SIZE{parts[0], parts[1]};
}

bool ParseBool(const wchar_t* value) {
  if (!value) return false;
  // The comparison ignores case. Any text that starts with a non-zero integer counts as true, and
  // anything else, "yes" included, is false.
  return EqualsNoCase(value, L"true") || wcstol(value, nullptr, 10) != 0;
}

int ParseInt(const wchar_t* value) {
  return value ? static_cast<int>(wcstol(value, nullptr, 10)) : 0;
}

bool EqualsNoCase(const wchar_t* a, const wchar_t* b) {
  // Two nulls compare equal, and a null never equals a string.
  if (!a || !b) return a == b;
  return _wcsicmp(a, b) == 0;
}

std::wstring LowerCase(const wchar_t* text) {
  std::wstring lower(text ? text : L"");
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower;
}

bool ParseAttributeList(const wchar_t* list,
                        std::vector<std::pair<std::wstring, std::wstring>>* pairs) {
  pairs->clear();
  if (!list) return true;
  const wchar_t* p = list;
  for (;;) {
    while (std::iswspace(*p)) ++p;
    if (!*p) return true;
    const wchar_t* name_start = p;
    while (*p && *p != L'=' && !std::iswspace(*p)) ++p;
    std::wstring name(name_start, p - name_start);
    while (std::iswspace(*p)) ++p;
    // A name runs up to '=' or whitespace, and an empty name or a missing '=' fails the parse.
    if (*p != L'=' || name.empty()) return false;
    ++p;
    while (std::iswspace(*p)) ++p;
    const wchar_t quote = *p;
    // Values must be quoted, and only the same quote character closes them, so "a='x\"y'" gives
    // x"y. Pairs parsed before a failure stay in *pairs.
    if (quote != L'"' && quote != L'\'') return false;
    const wchar_t* value_start = ++p;
    while (*p && *p != quote) ++p;
    if (!*p) return false;
    pairs->emplace_back(std::move(name), std::wstring(value_start, p - value_start));
    ++p;
  }
}

}  // namespace DuiLib
