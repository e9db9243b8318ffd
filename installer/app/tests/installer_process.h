#pragma once
// Real Installer.exe processes for the process-level tests: where the programs are, the
// frames they show, and the peer messages they answer. Starting, waiting and window
// search come from testutil.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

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

// While it lives, the per-user setup folder and the product's registry keys are set aside,
// so that installers find the state of a machine that never had an installation (an
// engine left in the setup folder would otherwise answer their frames). At the end what
// the runs left there is removed and the saved state is put back. Callers hold the ctest
// resource lock "lumeno_install_state".
class CleanInstallState {
 public:
  CleanInstallState();
  ~CleanInstallState();
  CleanInstallState(const CleanInstallState&) = delete;
  CleanInstallState& operator=(const CleanInstallState&) = delete;

  // False when the state could not be set aside completely.
  bool clean() const { return clean_; }

 private:
  struct SavedKey {
    HKEY root;
    const wchar_t* key;
    std::wstring saved;  // below HKEY_CURRENT_USER; empty when there was nothing to save
  };

  std::wstring setup_folder_;
  std::wstring saved_folder_;  // empty when there was no setup folder
  std::vector<SavedKey> keys_;
  bool clean_ = true;
};

// Asks an installer to end (WM_SETUP_QUIT) and answers its exit code, or -1.
long QuitInstaller(const testutil::ChildProcess& process, HWND frame);

}  // namespace setup
