/*
 * Reads and writes single registry values. Writers open the key or create it, and WriteTextValue
 * first reads the current text, leaving an equal value alone. Readers fetch raw bytes into a
 * growing buffer and turn them into 16-bit units, which ReadTextValue cuts at the first
 * terminator.
 */
#include "setup/registry_values.h"

#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "win/scoped_registry_key.h"

namespace setup {
namespace {

bool OpenOrCreate(HKEY root, const wchar_t* subkey, REGSAM open_access,
                  win::ScopedRegistryKey* key) {
  HKEY opened = nullptr;
  // Creation is tried only when opening with the caller's access fails, and it asks for read and
  // write access whatever was requested.
  if (::RegOpenKeyExW(root, subkey, 0, open_access, &opened) != ERROR_SUCCESS &&
      ::RegCreateKeyExW(root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, &opened, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  key->reset(opened);
  return true;
}

// 256 bytes first, doubled while the system answers ERROR_MORE_DATA.
bool QueryBytes(HKEY key, const wchar_t* name, std::vector<BYTE>* bytes) {
  DWORD size = 256;
  for (;;) {
    // Each round reallocates and zero-fills the buffer before asking again.
    bytes->assign(size, 0);
    DWORD got = size;
    const LSTATUS status = ::RegQueryValueExW(key, name, nullptr, nullptr, bytes->data(), &got);
    if (status == ERROR_MORE_DATA) {
      // The largest buffer tried is 0x8000000 bytes (256 doubled 19 times); a value still larger
      // is reported as unreadable.
      if (size > 0x4000000) return false;  // no value of ours is this large
      size *= 2;
      continue;
    }
    if (status != ERROR_SUCCESS) return false;
    bytes->resize(got);
    return true;
  }
}

// The raw data as 16-bit units, an odd last byte padded with zero.
std::wstring Units(const std::vector<BYTE>& bytes) {
  // Example: 5 bytes give 3 units, the last holding the fifth byte and a zero byte.
  std::wstring units((bytes.size() + 1) / sizeof(wchar_t), L'\0');
  if (!bytes.empty()) std::memcpy(&units[0], bytes.data(), bytes.size());
  return units;
}

std::wstring UpToTerminator(std::wstring units) {
  const size_t end = units.find(L'\0');
  if (end != std::wstring::npos) units.resize(end);
  return units;
}

}  // namespace

bool WriteDwordValue(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD value) {
  win::ScopedRegistryKey key;
  if (!OpenOrCreate(root, subkey, KEY_WRITE, &key)) return false;
  return ::RegSetValueExW(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

bool WriteTextValue(HKEY root, const wchar_t* subkey, const wchar_t* name, const wchar_t* text,
                    TextCompare compare) {
  if (!text) return false;
  win::ScopedRegistryKey key;
  if (!OpenOrCreate(root, subkey, KEY_READ | KEY_WRITE, &key)) return false;
  std::vector<BYTE> bytes;
  if (QueryBytes(key.get(), name, &bytes)) {
    const std::wstring current = UpToTerminator(Units(bytes));
    // With kCaseInsensitive, "C:\APP" equals "c:\app", so stored text differing only in case is
    // kept.
    const bool same = compare == TextCompare::kCaseSensitive
                          ? std::wcscmp(current.c_str(), text) == 0
                          : ::_wcsicmp(current.c_str(), text) == 0;
    if (same) return true;
  }
  // The size counts the terminator, as REG_SZ data is expected to include it.
  const DWORD size = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t));
  return ::RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) ==
         ERROR_SUCCESS;
}

bool ReadValueUnits(HKEY root, const wchar_t* subkey, const wchar_t* name, std::wstring* data) {
  HKEY opened = nullptr;
  // Unlike the writers, reading never creates the key; a missing key answers false.
  if (::RegOpenKeyExW(root, subkey, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  const win::ScopedRegistryKey key(opened);
  std::vector<BYTE> bytes;
  if (!QueryBytes(key.get(), name, &bytes)) return false;
  *data = Units(bytes);  // kept whole: callers may look at the raw units
  return true;
}

bool ReadTextValue(HKEY root, const wchar_t* subkey, const wchar_t* name, std::wstring* text) {
  std::wstring units;
  if (!ReadValueUnits(root, subkey, name, &units)) return false;
  *text = UpToTerminator(std::move(units));
  return true;
}

}  // namespace setup
