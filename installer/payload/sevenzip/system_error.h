#pragma once
// HRESULTs made from the thread's last system error.

#include <windows.h>

namespace ThirdParty {

// 0x80070000 | code for a system error code, E_FAIL when the system reports none.
inline HRESULT HresultFromError(DWORD code) {
  return code == 0 ? E_FAIL : static_cast<HRESULT>(0x80070000u | (code & 0xFFFFu));
}
inline HRESULT HresultFromLastError() {
  return HresultFromError(::GetLastError());
}

}  // namespace ThirdParty
