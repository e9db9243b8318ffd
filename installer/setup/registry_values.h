#pragma once
// The few registry operations of the registration: a key is opened for writing or
// created when missing, text values are only written when they differ, and reads grow
// their buffer until the value fits.

#include <windows.h>

#include <string>

namespace setup {

enum class TextCompare { kCaseSensitive, kCaseInsensitive };

// Opens root\subkey with KEY_WRITE, or creates it (KEY_READ | KEY_WRITE). True when the
// value was set.
bool WriteDwordValue(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD value);

// Writes REG_SZ `text` unless the value already holds the same text under `compare`.
// True when the value holds the text afterwards.
bool WriteTextValue(HKEY root, const wchar_t* subkey, const wchar_t* name, const wchar_t* text,
                    TextCompare compare);

// The value's data (any type) as 16-bit units, an odd last byte padded with zero. False
// when the key (opened with KEY_READ) or the value cannot be read.
bool ReadValueUnits(HKEY root, const wchar_t* subkey, const wchar_t* name, std::wstring* data);

// The value's data taken as text: up to its first terminator.
bool ReadTextValue(HKEY root, const wchar_t* subkey, const wchar_t* name, std::wstring* text);

}  // namespace setup
