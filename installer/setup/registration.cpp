/*
 * Writes the product's registry entries through the registry_values helpers, building the icon,
 * uninstall and protocol command paths with CSetupProfile. Uninstall-key text is compared
 * case-sensitively, so a value differing only in letter case is rewritten; the protocol command
 * alone is compared case-insensitively. ReadInstallSource and IsMarkedInstalled read back what
 * RegisterInstallation stores.
 */
#include "setup/registration.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "setup/registry_values.h"
#include "setup/setup_profile.h"
#include "util/path_length.h"

namespace setup {
namespace {

constexpr wchar_t kInstalledValue[] = L"Installed";
constexpr wchar_t kInstallSourceValue[] = L"InstallSource";
constexpr wchar_t kUrlProtocolValue[] = L"URL Protocol";

void WriteUninstallText(const wchar_t* name, const wchar_t* text) {
  WriteTextValue(HKEY_LOCAL_MACHINE, kUninstallKey, name, text, TextCompare::kCaseSensitive);
}

// "<folder>Lumeno.exe" in quotes, a space and %1; empty when the path does not fit.
std::wstring ProtocolCommand(const wchar_t* install_folder) {
  wchar_t exe[kMaxPathChars];
  // IconPath gives the executable path, so the protocol starts the same file the uninstall entry
  // shows as its icon.
  if (!CSetupProfile().IconPath(install_folder, exe, kMaxPathChars)) return std::wstring();
  return L"\"" + std::wstring(exe) + L"\" %1";
}

}  // namespace

void RegisterInstallation(const wchar_t* install_folder) {
  if (!install_folder) return;
  const CSetupProfile profile;
  WriteDwordValue(HKEY_LOCAL_MACHINE, kAppPathsKey, kInstalledValue, 1);

  wchar_t icon[kMaxPathChars];
  wchar_t uninstall[kMaxPathChars];
  profile.IconPath(install_folder, icon, kMaxPathChars);
  profile.UninstallCommand(install_folder, uninstall, kMaxPathChars);
  std::wstring source = install_folder;
  // Example: "C:\Apps\Client" is stored as "C:\Apps\Client\"; an empty folder stays empty.
  if (!source.empty() && source.back() != L'\\') source += L'\\';

  WriteUninstallText(L"DisplayIcon", icon);
  WriteUninstallText(L"DisplayName", CSetupProfile::kProductName);
  WriteUninstallText(L"UninstallString", uninstall);
  WriteUninstallText(L"DisplayVersion", CSetupProfile::kVersion);
  WriteUninstallText(L"URLInfoAbout", CSetupProfile::kPublisherUrl);
  WriteUninstallText(L"Publisher", CSetupProfile::kPublisher);
  WriteUninstallText(kInstallSourceValue, source.c_str());
}

bool RegisterUrlProtocol(const wchar_t* install_folder) {
  if (!install_folder) return false;
  const std::wstring command = ProtocolCommand(install_folder);
  if (command.empty()) return false;

  std::wstring current;
  // When the existing command matches in any letter case, nothing is written, not even the URL
  // Protocol value.
  if (ReadTextValue(HKEY_CLASSES_ROOT, kUrlCommandKey, nullptr, &current) &&
      ::_wcsicmp(current.c_str(), command.c_str()) == 0) {
    return true;
  }
  // The empty URL Protocol value marks the key as a protocol handler; it is written before the
  // command.
  if (!WriteTextValue(HKEY_CLASSES_ROOT, kUrlProtocolKey, kUrlProtocolValue, L"",
                      TextCompare::kCaseSensitive)) {
    return false;
  }
  return WriteTextValue(HKEY_CLASSES_ROOT, kUrlCommandKey, nullptr, command.c_str(),
                        TextCompare::kCaseInsensitive);
}

bool ReadInstallSource(wchar_t* out, int capacity) {
  if (!out || capacity <= 0) return false;
  std::wstring folder;
  if (!ReadTextValue(HKEY_LOCAL_MACHINE, kUninstallKey, kInstallSourceValue, &folder)) {
    return false;
  }
  if (folder.size() >= static_cast<size_t>(capacity)) return false;
  // The backslash is added only when it and the terminator still fit; otherwise the folder is
  // copied without it.
  if (!folder.empty() && folder.back() != L'\\' &&
      folder.size() + 1 < static_cast<size_t>(capacity)) {
    folder += L'\\';
  }
  // size + 1 units, so the terminator is copied too.
  std::wmemcpy(out, folder.c_str(), folder.size() + 1);
  return true;
}

bool IsMarkedInstalled() {
  std::wstring units;
  // A REG_DWORD of 1 is stored as the bytes 01 00 00 00, whose first 16-bit unit is 1.
  return ReadValueUnits(HKEY_LOCAL_MACHINE, kAppPathsKey, kInstalledValue, &units) &&
         !units.empty() && units[0] == 1;
}

}  // namespace setup
