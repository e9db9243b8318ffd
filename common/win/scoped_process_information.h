#pragma once
// Owner of what CreateProcessW hands back: the process and its first thread, each
// closed exactly once.
//
//   PROCESS_INFORMATION raw = {};
//   if (!::CreateProcessW(..., &raw)) return false;
//   win::ScopedProcessInformation child(raw);

#include <windows.h>

#include "win/scoped_handle.h"

namespace win {

class ScopedProcessInformation {
 public:
  ScopedProcessInformation() = default;
  explicit ScopedProcessInformation(const PROCESS_INFORMATION& info) noexcept
      : process_(info.hProcess),
        thread_(info.hThread),
        process_id_(info.dwProcessId),
        thread_id_(info.dwThreadId) {}
  ScopedProcessInformation(ScopedProcessInformation&&) noexcept = default;
  ScopedProcessInformation& operator=(ScopedProcessInformation&&) noexcept = default;

  bool valid() const noexcept { return process_.valid(); }
  HANDLE process() const noexcept { return process_.get(); }
  HANDLE thread() const noexcept { return thread_.get(); }
  DWORD process_id() const noexcept { return process_id_; }
  DWORD thread_id() const noexcept { return thread_id_; }

 private:
  ScopedHandle process_;
  ScopedHandle thread_;
  DWORD process_id_ = 0;
  DWORD thread_id_ = 0;
};

}  // namespace win
