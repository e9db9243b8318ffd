#pragma once
// The reference count of our callback and stream objects. The library calls some of them
// on its worker threads, so the count is interlocked.

#include <windows.h>

namespace ThirdParty {

class RefCount {
 public:
  ULONG Increment() noexcept { return static_cast<ULONG>(::InterlockedIncrement(&count_)); }
  // The count left; the owner deletes itself when it reaches 0.
  ULONG Decrement() noexcept { return static_cast<ULONG>(::InterlockedDecrement(&count_)); }

 private:
  LONG count_ = 0;
};

}  // namespace ThirdParty
