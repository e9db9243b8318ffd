#pragma once
// Long work that reports no progress of its own would keep the user-interface thread from
// its messages: a second installer asking the frame would take this one for hung and end
// it. Such work runs on a worker thread while this thread keeps dispatching.

#include <functional>

namespace setup {

// Runs `work` on a worker thread and dispatches this thread's messages until it is done.
// When no thread can be started, `work` runs here.
void RunWhileDispatching(const std::function<void()>& work);

}  // namespace setup
