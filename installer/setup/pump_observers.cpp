/*
 * Adapts PumpMessages to the listing, deletion and copy observer signatures, ignoring every
 * argument.
 */
#include "setup/pump_observers.h"

#include "util/message_pump.h"

namespace setup {

void PumpOnList(int, const wchar_t*, const WIN32_FIND_DATAW*) {
  PumpMessages();
}

void PumpOnDelete(int, const wchar_t*) {
  PumpMessages();
}

void PumpOnCopy(int, const wchar_t*, const wchar_t*) {
  PumpMessages();
}

}  // namespace setup
