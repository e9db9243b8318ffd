/*
 * Sends text to standard output or error: as UTF-16 through WriteConsoleW when the handle is a
 * console, otherwise as UTF-8 through WriteFile so pipes and files get readable bytes.
 * EscapeControls rewrites control characters in names read from files before they are shown.
 */
#include "console_output.h"

#include <windows.h>

#include <cwchar>

namespace setuppack {
namespace {

void Write(DWORD which, const std::wstring& text) {
  HANDLE stream = ::GetStdHandle(which);
  // Empty text returns here, which also keeps the zero length away from WideCharToMultiByte, which
  // fails on it.
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE || text.empty()) return;
  DWORD mode = 0;
  DWORD written = 0;
  if (::GetConsoleMode(stream, &mode)) {
    ::WriteConsoleW(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  // The first call only measures the UTF-8 length; the second fills a buffer of exactly that size.
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], size,
                        nullptr, nullptr);
  ::WriteFile(stream, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

bool IsControl(wchar_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::wstring EscapeControls(const std::wstring& text) {
  std::wstring escaped;
  escaped.reserve(text.size());
  for (const wchar_t c : text) {
    if (!IsControl(c)) {
      escaped += c;
      continue;
    }
    wchar_t code[16];
    // wchar_t is 16 bits on Windows, so four hex digits cover every value: ESC becomes "<U+001B>".
    std::swprintf(code, 16, L"<U+%04X>", static_cast<unsigned>(c));
    escaped += code;
  }
  return escaped;
}

void PrintOut(const std::wstring& text) {
  Write(STD_OUTPUT_HANDLE, text);
}

void PrintError(const std::wstring& text) {
  Write(STD_ERROR_HANDLE, text);
}

}  // namespace setuppack
