// Camsel32.dll: installs and removes the virtual screen capturer. The device is stood in
// for by its registration, a marker key in the machine's software hive:
//   HKLM\SOFTWARE\Lumeno\VirtualCapturer  "FriendlyName" = "Lumeno Virtual Capturer"
//                                         "Module" = full path of this library
// Every export first writes its call to the journal (journal.h).

#include <windows.h>

#include <string>

#include "journal.h"
#include "win/scoped_registry_key.h"

namespace {

constexpr wchar_t kProductKey[] = L"SOFTWARE\\Lumeno";
constexpr wchar_t kDeviceKey[] = L"SOFTWARE\\Lumeno\\VirtualCapturer";
constexpr wchar_t kFriendlyName[] = L"Lumeno Virtual Capturer";

std::wstring ThisModulePath() {
  HMODULE self = nullptr;
  if (!::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&ThisModulePath), &self))
    return std::wstring();
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(self, path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

bool SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
  return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// True when the key exists and holds neither values nor subkeys.
bool IsEmptyKey(HKEY root, const wchar_t* subkey) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
  const win::ScopedRegistryKey key(opened);
  DWORD subkeys = 0;
  DWORD values = 0;
  return ::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                            &values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         subkeys == 0 && values == 0;
}

// The product key goes too when the device marker was all it held.
void DeleteProductKeyWhenEmpty() {
  if (IsEmptyKey(HKEY_LOCAL_MACHINE, kProductKey)) ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey);
}

}  // namespace

extern "C" {

// Answers 1 when the device is registered, else 0.
int WINAPI InstallVirtualCapturer() {
  plugins::JournalCall(L"InstallVirtualCapturer", {});
  HKEY created = nullptr;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDeviceKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &created, nullptr) != ERROR_SUCCESS)
    return 0;
  const win::ScopedRegistryKey key(created);
  const bool written = SetText(key.get(), L"FriendlyName", kFriendlyName) &&
                       SetText(key.get(), L"Module", ThisModulePath());
  return written ? 1 : 0;
}

// Answers 1 when a registered device was removed, 0 when there was none or it stayed.
int WINAPI UninstVirtualCapturer() {
  plugins::JournalCall(L"UninstVirtualCapturer", {});
  if (::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kDeviceKey) != ERROR_SUCCESS) return 0;
  DeleteProductKeyWhenEmpty();
  return 1;
}

}  // extern "C"
