#pragma once
// Real Installer.exe processes for the process-level tests: where the programs are, the
// frames they show, and the peer messages they answer. Starting, waiting and window
// search come from testutil.

#include <windows.h>

#include <cstdint>
#include <string>

#include "testutil/test_process.h"

namespace setup {

std::wstring InstallerExe();
std::wstring PeerStandInExe();

// Waits for the end of `process` while watching that it never shows an installer frame.
// False when it did not end within the bound; *showed_frame tells whether a frame appeared.
bool WaitForExitWithoutFrame(const testutil::ChildProcess& process, DWORD bound_ms,
                             DWORD* exit_code, bool* showed_frame);

// Sends WM_COPYDATA with a peer block (or `data` as given) and answers the reply, or -1
// when the frame did not answer within ten seconds.
LRESULT SendPeerCommand(HWND frame, uint32_t command, uint32_t key);
LRESULT SendCopyData(HWND frame, const COPYDATASTRUCT* data);

// Asks an installer to end (WM_SETUP_QUIT) and answers its exit code, or -1.
long QuitInstaller(const testutil::ChildProcess& process, HWND frame);

}  // namespace setup
