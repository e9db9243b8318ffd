#pragma once
// Waiting in tests that own windows: dispatch this thread's messages until a condition
// holds, with a generous bound, waking as soon as a message arrives.

#include <windows.h>

namespace testutil {

// False when `done` still does not hold after `bound_ms`.
template <typename Predicate>
bool PumpUntil(Predicate done, DWORD bound_ms = 10000) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > bound_ms) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return true;
}

}  // namespace testutil
