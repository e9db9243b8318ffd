#include "util/message_pump.h"

namespace setup {

void PumpMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The quit request belongs to the application's own loop: put it back and stop.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  ::Sleep(0);
}

void PumpTimes(int times) {
  for (int i = 0; i < times; ++i) PumpMessages();
}

void PumpFor(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  // Unsigned difference: correct across the 49.7-day wrap of the tick count.
  do {
    PumpMessages();
  } while (::GetTickCount() - start <= milliseconds);
}

}  // namespace setup
