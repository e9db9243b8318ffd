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

// Dispatches every message posted to this thread so far and returns: a marker posted
// last tells where "so far" ends. Each message is first offered to `pre_translate`
// (a framework's pre-translation; true when it took the message).
template <typename PreTranslate>
void PumpPending(PreTranslate pre_translate) {
  static const UINT marker = ::RegisterWindowMessageW(L"testutil.PumpPending.Marker");
  ::PostThreadMessageW(::GetCurrentThreadId(), marker, 0, 0);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!msg.hwnd && msg.message == marker) return;
    if (!pre_translate(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

}  // namespace testutil
