#pragma once
// Parsing of attribute values as skins write them.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace DuiLib {

// "#AARRGGBB", "#RRGGBB" (opaque), "0xAARRGGBB" or a decimal number.
DWORD ParseColor(const wchar_t* value);
// "left,top,right,bottom"; missing parts are 0.
RECT ParseRect(const wchar_t* value);
// "cx,cy"; missing parts are 0.
SIZE ParseSize(const wchar_t* value);
// "true" or a non-zero number.
bool ParseBool(const wchar_t* value);
int ParseInt(const wchar_t* value);
bool EqualsNoCase(const wchar_t* a, const wchar_t* b);
// The key under which names that compare without regard to case are kept.
std::wstring LowerCase(const wchar_t* text);

// Splits `name="value" name2='value2'` into pairs; false on a malformed list.
bool ParseAttributeList(const wchar_t* list,
                        std::vector<std::pair<std::wstring, std::wstring>>* pairs);

// GDI's COLORREF of a 0xAARRGGBB colour.
inline COLORREF ToColorRef(DWORD argb) {
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace DuiLib
