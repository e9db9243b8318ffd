#pragma once
// The groups of plug-in calls of an installation. Each makes a fresh proxy and runs with
// the plug-in's folder as the current directory, restoring the previous one afterwards.
// A folder that does not exist is replaced by the previous installation's folder when
// that can be read. An absent folder or a length of 0 or less does nothing.

#include <windows.h>

namespace setup {

// TermRunningInstance, 500 ms of message dispatching, TermAuxiliaryInstance, another
// 500 ms. Both are told `folder` itself.
void StopRunningPrograms(const wchar_t* folder, int length);

// UninstVirtualCapturer, then InstallVirtualCapturer.
void ReinstallCaptureDevice(const wchar_t* folder, int length);

// InstallReport (result code, "autorun" with flag 2 or empty text with flag 0, "run" or
// "close"), 1500 ms of message dispatching, PostInstallReport.
void SendInstallReport(const wchar_t* folder, int length, DWORD result_code, bool autorun,
                       bool start_client);

}  // namespace setup
