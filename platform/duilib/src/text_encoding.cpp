/*
 * Converts between UTF-16 and UTF-8 or the ANSI code page through the Win32 converters, each in
 * two passes: the first asks for the output length, the second fills a buffer of that size.
 * DecodeTextFile picks the encoding of a file's bytes: a UTF-16LE byte-order mark, then strict
 * UTF-8 with an optional mark, and the ANSI code page when the bytes are not valid UTF-8.
 */
#include "text_encoding.h"

#include <windows.h>

namespace DuiLib {
namespace {

std::wstring MultiByteToWide(UINT code_page, DWORD flags, const char* text, size_t length,
                             bool* ok) {
  *ok = true;
  // Empty input counts as a successful conversion to an empty string.
  if (length == 0) return std::wstring();
  const int count =
      ::MultiByteToWideChar(code_page, flags, text, static_cast<int>(length), nullptr, 0);
  if (count <= 0) {
    *ok = false;
    return std::wstring();
  }
  std::wstring wide(static_cast<size_t>(count), L'\0');
  ::MultiByteToWideChar(code_page, flags, text, static_cast<int>(length), &wide[0], count);
  return wide;
}

}  // namespace

std::wstring Utf8ToWide(const char* text, size_t length) {
  bool ok;
  // The success flag is ignored, so a failed conversion yields an empty string.
  return MultiByteToWide(CP_UTF8, 0, text, length, &ok);
}

std::wstring Utf8ToWide(const std::string& text) {
  return Utf8ToWide(text.data(), text.size());
}

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int count = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
  if (count <= 0) return std::string();
  std::string narrow(static_cast<size_t>(count), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0], count,
                        nullptr, nullptr);
  return narrow;
}

std::wstring DecodeTextFile(const std::vector<uint8_t>& bytes) {
  const size_t size = bytes.size();
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    // A trailing odd byte is dropped. Example: 7 bytes give (7 - 2) / 2 = 2 characters.
    std::wstring wide((size - 2) / 2, L'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
      wide[i] = static_cast<wchar_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));
    }
    return wide;
  }
  const char* text = reinterpret_cast<const char*>(bytes.data());
  size_t offset = 0;
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) offset = 3;
  bool ok;
  std::wstring wide =
      MultiByteToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text + offset, size - offset, &ok);
  if (ok) return wide;
  return MultiByteToWide(CP_ACP, 0, text + offset, size - offset, &ok);
}

}  // namespace DuiLib
