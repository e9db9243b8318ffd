#include "setup/answering_wait.h"

#include <windows.h>

#include "util/message_pump.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

DWORD WINAPI RunWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}

}  // namespace

void RunWhileDispatching(const std::function<void()>& work) {
  const win::ScopedHandle worker(
      ::CreateThread(nullptr, 0, &RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr));
  if (!worker) {
    work();
    return;
  }
  const HANDLE handles[] = {worker.get()};
  for (;;) {
    const DWORD woken = ::MsgWaitForMultipleObjects(1, handles, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0 + 1) {
      PumpMessages();
    } else {
      // Done, or the wait itself failed: the work is still waited for, without messages.
      if (woken != WAIT_OBJECT_0) ::WaitForSingleObject(worker.get(), INFINITE);
      return;
    }
  }
}

}  // namespace setup
