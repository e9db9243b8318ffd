#pragma once
// The library's count of live objects and server locks, which DllCanUnloadNow answers.

namespace parvel {

void LockModule();
void UnlockModule();

}  // namespace parvel
