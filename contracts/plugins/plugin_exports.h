#pragma once
// Signatures of the plug-in exports the installer calls. The libraries export them by
// these undecorated names with the stdcall convention; text is UTF-16; every result is a
// 32-bit integer that the installer does not look at.

#include <windows.h>

namespace setup {

// Hookra.dll
inline constexpr wchar_t kHookraLibraryName[] = L"Hookra.dll";
// result_code: 0, or 0xC0000005 for a cancelled installation; option: "autorun" or empty;
// action: "run" or "close"; flag: 2 with "autorun", else 0.
using InstallReportFn = int(WINAPI*)(DWORD result_code, LPCWSTR option, LPCWSTR action, int flag);
using PostInstallReportFn = int(WINAPI*)();
using TermRunningInstanceFn = int(WINAPI*)(LPCWSTR folder);
using TermAuxiliaryInstanceFn = int(WINAPI*)(LPCWSTR folder);
using CreateQuickLaunchCCFn = int(WINAPI*)(int kind, LPCWSTR folder, LPCWSTR exe_name);
using DestroyQuickLaunchCCFn = int(WINAPI*)(int kind, LPCWSTR folder, LPCWSTR exe_name);

// Camsel32.dll
inline constexpr wchar_t kVirtualScrLibraryName[] = L"Camsel32.dll";
using InstallVirtualCapturerFn = int(WINAPI*)();
using UninstVirtualCapturerFn = int(WINAPI*)();

// user32.dll (absent before version 6.0)
inline constexpr wchar_t kUserLibraryName[] = L"user32.dll";
using ChangeWindowMessageFilterFn = BOOL(WINAPI*)(UINT message, DWORD flag);

}  // namespace setup
