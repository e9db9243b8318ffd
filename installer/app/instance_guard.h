#pragma once
// Keeps one installer running: the first instance records itself in the shared section
// "InterProcessSharedSetup"; later instances bring the running one forward and end, or
// take its place when it no longer answers.

#include <windows.h>

#include "win/scoped_handle.h"

namespace setup {

class CSetupInstanceGuard {
 public:
  explicit CSetupInstanceGuard(int key) : key_(key) {}
  // Ends this instance's start-up: a later instance waiting to start goes on.
  ~CSetupInstanceGuard();
  CSetupInstanceGuard(const CSetupInstanceGuard&) = delete;
  CSetupInstanceGuard& operator=(const CSetupInstanceGuard&) = delete;

  // True when this instance may go on to install. False when it must end: the program
  // was relaunched elevated, or a running peer was activated (then *peer_present is
  // non-zero). Instances are serialised from the shared-section step until the instance
  // that may go on destroys its guard, so keep the guard for the whole start-up.
  bool Acquire(int* peer_present);

  // The identity answered to the query command by the window titled "ZorqSetup_FrameWnd",
  // or 0 when there is none or it did not answer within 30 seconds.
  int QueryPeer();

 private:
  // Records this instance or finds the peer, then activates or terminates it. Answers 1
  // when the section could be had, else 0.
  int SharedSectionStep(int* peer_present);
  void LockStartup();
  void UnlockStartup();

  int key_;
  win::ScopedHandle startup_lock_;
  bool startup_locked_ = false;
};

}  // namespace setup
