#include "app/instance_guard.h"

#include <cstdint>
#include <cstring>

#include "app/command_line.h"
#include "app/elevation.h"
#include "app/peer_message.h"
#include "app/shared_section.h"
#include "app/titled_windows.h"

namespace setup {
namespace {

constexpr wchar_t kSectionName[] = L"InterProcessSharedSetup";
constexpr DWORD kSectionSize = 260;
// Held by an instance from its shared-section step to the end of its start-up. Without it
// two instances started together could both count as the first, and one still starting
// (its frame not yet created or not yet served) would look hung to the other.
constexpr wchar_t kStartupLockName[] = L"InterProcessSharedSetup_Startup";
// A start-up taking longer than this is treated as hung: the waiting instance goes on as
// if there were no lock.
constexpr DWORD kStartupLockWaitMs = 15000;

constexpr UINT kQueryTimeoutMs = 1000;
constexpr UINT kPeerQueryTimeoutMs = 30000;
constexpr DWORD kTerminatedPeerWaitMs = 500;

// A running installer's frame; a running upgrade counts as well.
HWND FindPeerFrame() {
  HWND frame = ::FindWindowW(nullptr, kSetupFrameTitle);
  return frame ? frame : ::FindWindowW(nullptr, kUpgradeFrameTitle);
}

// A frame with an installer's title (a running upgrade's included) that belongs to
// `process_id`; null when that process shows none.
HWND FindInstallerFrameOf(DWORD process_id) {
  for (const wchar_t* title : {kSetupFrameTitle, kUpgradeFrameTitle}) {
    for (HWND frame : FindTitledWindows(title)) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(frame, &owner);
      if (owner == process_id) return frame;
    }
  }
  return nullptr;
}

void SendActivate(HWND frame) {
  const PeerBlock block = MakePeerBlock(kPeerCommandActivate, 0);
  COPYDATASTRUCT data = DescribePeerBlock(block);
  ::SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

}  // namespace

CSetupInstanceGuard::~CSetupInstanceGuard() {
  UnlockStartup();
}

void CSetupInstanceGuard::LockStartup() {
  startup_lock_.reset(::CreateMutexW(nullptr, FALSE, kStartupLockName));
  if (!startup_lock_) return;
  const DWORD waited = ::WaitForSingleObject(startup_lock_.get(), kStartupLockWaitMs);
  // An abandoned lock belonged to an instance that died while starting: it is ours now.
  startup_locked_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

void CSetupInstanceGuard::UnlockStartup() {
  if (startup_locked_) ::ReleaseMutex(startup_lock_.get());
  startup_locked_ = false;
  startup_lock_.reset();
}

bool CSetupInstanceGuard::Acquire(int* peer_present) {
  {
    const ProcessArguments arguments;
    if (RelaunchElevatedIfNeeded(arguments.count(), arguments.values())) return false;
  }
  if (IsMessageFilterAvailable()) AllowPeerMessages();

  LockStartup();
  SharedSectionStep(peer_present);
  if (!*peer_present) return true;

  const PeerBlock block = MakePeerBlock(kPeerCommandActivate, 0);
  COPYDATASTRUCT data = DescribePeerBlock(block);
  const LPARAM lparam = reinterpret_cast<LPARAM>(&data);
  SendToTitledWindows(kSetupFrameTitle, WM_COPYDATA, 0, lparam, true, nullptr);
  SendToTitledWindows(kUpgradeFrameTitle, WM_COPYDATA, 0, lparam, true, nullptr);
  UnlockStartup();
  return false;
}

int CSetupInstanceGuard::SharedSectionStep(int* peer_present) {
  CSharedSection& section = ProcessSharedSection();
  uint32_t peer_id = 0;
  bool peer = false;
  if (section.Open(kSectionName, kSectionSize)) {
    if (!section.view()) return 0;
    uint8_t copy[kSectionSize];
    std::memcpy(copy, section.view(), kSectionSize);
    std::memcpy(&peer_id, copy, sizeof(peer_id));
    peer = true;
  } else {
    if (!section.Create(kSectionName, kSectionSize) || !section.view()) return 0;
    if (section.creation_error() == ERROR_ALREADY_EXISTS) {
      // Another instance created it between our open and create: it is the first.
      std::memcpy(&peer_id, section.view(), sizeof(peer_id));
      peer = true;
    } else {
      uint8_t record[kSectionSize] = {};
      const uint32_t own_id = ::GetCurrentProcessId();
      std::memcpy(record, &own_id, sizeof(own_id));
      std::memcpy(section.view(), record, kSectionSize);
    }
  }
  *peer_present = peer ? 1 : 0;
  if (!peer) return 1;

  // The recorded process's own frame is the one to ask, whatever other windows carry the
  // title.
  const HWND recorded_frame = FindInstallerFrameOf(peer_id);
  const HWND frame = recorded_frame ? recorded_frame : FindPeerFrame();
  bool answered = false;
  if (frame) {
    const PeerBlock query = MakePeerBlock(kPeerCommandQuery, static_cast<uint32_t>(key_));
    COPYDATASTRUCT data = DescribePeerBlock(query);
    DWORD_PTR reply = 0;
    answered = ::SendMessageTimeoutW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                     SMTO_NORMAL, kQueryTimeoutMs, &reply) != 0;
  }

  if (!answered && !recorded_frame) {
    // Any program can create the section first and name any process in it; a section left
    // by an installer that ended names a process that may be gone or reused. Only a
    // process that shows an installer's frame is an installer: with none, nobody is
    // terminated and this instance is the first.
    *peer_present = 0;
    return 1;
  }

  const win::ScopedHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, peer_id));
  // A peer that cannot be opened stays counted as present.
  if (!process) return 1;
  if (answered) {
    SendActivate(frame);
  } else {
    ::TerminateProcess(process.get(), 0xFFFFFFFF);
    *peer_present = 0;
    // Let the peer's process go away with its frame before this instance goes on.
    ::WaitForSingleObject(process.get(), kTerminatedPeerWaitMs);
  }
  return 1;
}

int CSetupInstanceGuard::QueryPeer() {
  const HWND frame = ::FindWindowW(nullptr, kSetupFrameTitle);
  if (!frame) return 0;
  const PeerBlock query = MakePeerBlock(kPeerCommandQuery, 0);
  COPYDATASTRUCT data = DescribePeerBlock(query);
  DWORD_PTR reply = 0;
  if (!::SendMessageTimeoutW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                             kPeerQueryTimeoutMs, &reply)) {
    return 0;
  }
  return static_cast<int>(reply);
}

}  // namespace setup
