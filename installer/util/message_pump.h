#pragma once
// The installer's way of waiting: long file work dispatches the thread's pending window
// messages itself, so the frame and the wizard stay responsive on the one UI thread.

#include <windows.h>

namespace setup {

// Translates and dispatches every pending message of the thread, then yields (Sleep(0)).
void PumpMessages();
void PumpTimes(int times);
// Pumps until more than `milliseconds` of GetTickCount time have passed.
void PumpFor(DWORD milliseconds);

}  // namespace setup
