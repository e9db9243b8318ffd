#include "app/tests/installer_process.h"

#include "app/peer_message.h"
#include "engine/ui_engine.h"
#include "testutil/test_files.h"

namespace setup {
namespace {

bool ShowsFrame(DWORD process_id) {
  return !testutil::WindowsOf(process_id, kSetupFrameTitle, nullptr).empty() ||
         !testutil::WindowsOf(process_id, kUpgradeFrameTitle, nullptr).empty();
}

}  // namespace

std::wstring InstallerExe() {
  return testutil::HostPath(ZORQ_INSTALLER_EXE);
}
std::wstring PeerStandInExe() {
  return testutil::HostPath(ZORQ_PEER_STANDIN_EXE);
}

bool WaitForExitWithoutFrame(const testutil::ChildProcess& process, DWORD bound_ms,
                             DWORD* exit_code, bool* showed_frame) {
  *showed_frame = false;
  const DWORD start = ::GetTickCount();
  for (;;) {
    if (ShowsFrame(process.id())) *showed_frame = true;
    if (process.WaitForExit(50, exit_code)) return true;
    if (::GetTickCount() - start > bound_ms) return false;
  }
}

LRESULT SendCopyData(HWND frame, const COPYDATASTRUCT* data) {
  DWORD_PTR reply = 0;
  if (!::SendMessageTimeoutW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(data), SMTO_NORMAL,
                             10000, &reply)) {
    return -1;
  }
  return static_cast<LRESULT>(reply);
}

LRESULT SendPeerCommand(HWND frame, uint32_t command, uint32_t key) {
  const PeerBlock block = MakePeerBlock(command, key);
  const COPYDATASTRUCT data = DescribePeerBlock(block);
  return SendCopyData(frame, &data);
}

long QuitInstaller(const testutil::ChildProcess& process, HWND frame) {
  ::PostMessageW(frame, WM_SETUP_QUIT, 0, 0);
  DWORD code = 0;
  if (!process.WaitForExit(30000, &code)) return -1;
  return static_cast<long>(code);
}

}  // namespace setup
