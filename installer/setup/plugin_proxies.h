#pragma once
// Proxies over the libraries the installer calls without linking them. Each method loads
// the library on first use and answers the export's result, or 0 without calling anything
// when the library or the export is missing. A call site makes a fresh proxy, calls, and
// lets it go, so no plug-in stays loaded between call sites.

#include <windows.h>

#include "plugins/plugin_exports.h"
#include "setup/dll_module.h"

namespace setup {

class CHookraProxy : public NCDLLModuleImpl<CHookraProxy> {
 public:
  static constexpr const wchar_t* kLibraryName = kHookraLibraryName;

  int InstallReport(DWORD result_code, LPCWSTR option, LPCWSTR action, int flag);
  int PostInstallReport();
  int TermRunningInstance(LPCWSTR folder);
  int TermAuxiliaryInstance(LPCWSTR folder);
  int CreateQuickLaunchCC(int kind, LPCWSTR folder, LPCWSTR exe_name);
  int DestroyQuickLaunchCC(int kind, LPCWSTR folder, LPCWSTR exe_name);
};

class CVirtualSCRProxy : public NCDLLModuleImpl<CVirtualSCRProxy> {
 public:
  static constexpr const wchar_t* kLibraryName = kVirtualScrLibraryName;

  int InstallVirtualCapturer();
  int UninstVirtualCapturer();
};

// user32 is a system library: unlike the plug-ins it is only ever taken from the system
// folder, so a stray "user32.dll" in the current directory (a download folder, say) is
// never loaded.
class CUserLibProxy : public NCDLLModuleImpl<CUserLibProxy> {
 public:
  static constexpr const wchar_t* kLibraryName = kUserLibraryName;

  bool Load(const wchar_t* library) override;

  int ChangeWindowMessageFilter(UINT message, DWORD flag);
};

}  // namespace setup
