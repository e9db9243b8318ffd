#pragma once
// Native child controls hosted by framework controls. The paint window hands their
// WM_COMMAND and WM_CTLCOLOR* messages back to them, offset by kReflectedMessageBase,
// so each hosting control handles its own.

#include <windows.h>

namespace DuiLib {

constexpr UINT kReflectedMessageBase = WM_APP + 0x2000;
// Holds the hosting control, as a CControlUI*.
constexpr wchar_t kHostedControlProperty[] = L"DuiLib.HostedControl";

}  // namespace DuiLib
