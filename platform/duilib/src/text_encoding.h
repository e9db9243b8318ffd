#pragma once
// Conversions between UTF-16 and the narrow encodings that skins, zip entries and
// callers hand to the framework.

#include <cstdint>
#include <string>
#include <vector>

namespace DuiLib {

std::wstring Utf8ToWide(const char* text, size_t length);
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

// Decodes the bytes of a text file: UTF-16LE with its byte-order mark, UTF-8 with or
// without one, and anything that is not valid UTF-8 in the ANSI code page.
std::wstring DecodeTextFile(const std::vector<uint8_t>& bytes);

}  // namespace DuiLib
