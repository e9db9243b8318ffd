/*
 * Every proxy method works the same way: Export looks up the named entry point in the proxy's
 * library, and the call goes through only when it is found, otherwise answering 0. CUserLibProxy
 * replaces the loading step, so user32 is handed to LoadPath as a full path in the system folder.
 */
#include "setup/plugin_proxies.h"

#include <string>

namespace setup {

// A zero answer cannot be told apart from a missing library or export.
int CHookraProxy::InstallReport(DWORD result_code, LPCWSTR option, LPCWSTR action, int flag) {
  const auto fn = Export<InstallReportFn>("InstallReport");
  return fn ? fn(result_code, option, action, flag) : 0;
}

int CHookraProxy::PostInstallReport() {
  const auto fn = Export<PostInstallReportFn>("PostInstallReport");
  return fn ? fn() : 0;
}

int CHookraProxy::TermRunningInstance(LPCWSTR folder) {
  const auto fn = Export<TermRunningInstanceFn>("TermRunningInstance");
  return fn ? fn(folder) : 0;
}

int CHookraProxy::TermAuxiliaryInstance(LPCWSTR folder) {
  const auto fn = Export<TermAuxiliaryInstanceFn>("TermAuxiliaryInstance");
  return fn ? fn(folder) : 0;
}

int CHookraProxy::CreateQuickLaunchCC(int kind, LPCWSTR folder, LPCWSTR exe_name) {
  const auto fn = Export<CreateQuickLaunchCCFn>("CreateQuickLaunchCC");
  return fn ? fn(kind, folder, exe_name) : 0;
}

int CHookraProxy::DestroyQuickLaunchCC(int kind, LPCWSTR folder, LPCWSTR exe_name) {
  const auto fn = Export<DestroyQuickLaunchCCFn>("DestroyQuickLaunchCC");
  return fn ? fn(kind, folder, exe_name) : 0;
}

int CVirtualSCRProxy::InstallVirtualCapturer() {
  const auto fn = Export<InstallVirtualCapturerFn>("InstallVirtualCapturer");
  return fn ? fn() : 0;
}

int CVirtualSCRProxy::UninstVirtualCapturer() {
  const auto fn = Export<UninstVirtualCapturerFn>("UninstVirtualCapturer");
  return fn ? fn() : 0;
}

bool CUserLibProxy::Load(const wchar_t* library) {
  std::wstring path;
  wchar_t system_folder[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(system_folder, MAX_PATH);
  // A null or empty name, or a system folder that could not be read or did not fit MAX_PATH,
  // leaves path empty, and LoadPath receives that empty text.
  if (library && *library && length > 0 && length < MAX_PATH) {
    path = std::wstring(system_folder, length) + L'\\' + library;
  }
  return LoadPath(path);
}

int CUserLibProxy::ChangeWindowMessageFilter(UINT message, DWORD flag) {
  const auto fn = Export<ChangeWindowMessageFilterFn>("ChangeWindowMessageFilter");
  return fn ? fn(message, flag) : 0;
}

}  // namespace setup
