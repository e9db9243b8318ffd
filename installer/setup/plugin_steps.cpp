#include "setup/plugin_steps.h"

#include <cwchar>

#include "setup/current_directory.h"
#include "setup/plugin_proxies.h"
#include "setup/registration.h"
#include "util/file_system.h"
#include "util/message_pump.h"
#include "util/path_length.h"

namespace setup {
namespace {

constexpr DWORD kStopWaitMs = 500;
constexpr DWORD kReportWaitMs = 1500;

// `folder` when it exists, else the previous installation's folder when readable.
void ChoosePluginFolder(const wchar_t* folder, int length, wchar_t* out) {
  out[0] = L'\0';
  if (FolderExists(folder, length) || !ReadInstallSource(out, kMaxPathChars)) {
    const size_t used = ::wcsnlen(folder, static_cast<size_t>(length));
    if (used >= static_cast<size_t>(kMaxPathChars)) return;
    std::wmemcpy(out, folder, used);
    out[used] = L'\0';
  }
}

}  // namespace

void StopRunningPrograms(const wchar_t* folder, int length) {
  if (!folder || length <= 0) return;
  wchar_t current[kMaxPathChars];
  ChoosePluginFolder(folder, length, current);
  ScopedCurrentDirectory in_folder(current);
  CHookraProxy hookra;
  hookra.TermRunningInstance(folder);
  PumpFor(kStopWaitMs);
  hookra.TermAuxiliaryInstance(folder);
  PumpFor(kStopWaitMs);
}

void ReinstallCaptureDevice(const wchar_t* folder, int length) {
  if (!folder || length <= 0) return;
  wchar_t current[kMaxPathChars];
  ChoosePluginFolder(folder, length, current);
  ScopedCurrentDirectory in_folder(current);
  CVirtualSCRProxy capturer;
  capturer.UninstVirtualCapturer();
  capturer.InstallVirtualCapturer();
}

void SendInstallReport(const wchar_t* folder, int length, DWORD result_code, bool autorun,
                       bool start_client) {
  if (!folder || length <= 0) return;
  wchar_t current[kMaxPathChars];
  ChoosePluginFolder(folder, length, current);
  ScopedCurrentDirectory in_folder(current);
  CHookraProxy hookra;
  hookra.InstallReport(result_code, autorun ? L"autorun" : L"", start_client ? L"run" : L"close",
                       autorun ? 2 : 0);
  // Dispatching, not sleeping: a second installer asks this one's frame and gives up
  // after less than this wait, taking a silent frame for a hung one.
  PumpFor(kReportWaitMs);
  hookra.PostInstallReport();
}

}  // namespace setup
