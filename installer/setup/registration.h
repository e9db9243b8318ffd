#pragma once
// Making the product known to the system: the "Installed" marker under the product's App
// Paths key, the uninstall entry and the "zorqc" URL protocol. All keys live in the
// system's default registry view for the program. Nothing here removes a registration.

namespace setup {

// The keys, below HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kAppPathsKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumeno";
inline constexpr wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumeno";
// Below HKEY_CLASSES_ROOT.
inline constexpr wchar_t kUrlProtocolKey[] = L"zorqc";
inline constexpr wchar_t kUrlCommandKey[] = L"zorqc\\Shell\\open\\command\\";

// The marker "Installed" = 1, then "DisplayIcon", "DisplayName", "UninstallString",
// "DisplayVersion", "URLInfoAbout", "Publisher" and "InstallSource" (the folder with a
// backslash added when it lacks one). Text values already holding their text are not
// rewritten. Failures are silent.
void RegisterInstallation(const wchar_t* install_folder);

// True when the protocol's command is (now) "<folder>Lumeno.exe" in quotes followed by
// " %1". A command differing only in letter case counts as registered and stays.
bool RegisterUrlProtocol(const wchar_t* install_folder);

// The previous installation's folder with a trailing backslash (added when it lacks one
// and there is room). False, with `out` untouched, when the value cannot be read or does
// not fit.
bool ReadInstallSource(wchar_t* out, int capacity);

// True when "Installed" can be read and its first 16-bit unit is 1.
bool IsMarkedInstalled();

}  // namespace setup
