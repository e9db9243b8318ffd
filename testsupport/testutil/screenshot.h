#pragma once
// Pictures for the artefacts of window tests: the screen's pixels, so popups and other
// programs' windows over the area are in the picture too, or a window's own picture.

#include <windows.h>

#include <string>

namespace testutil {

// Saves the screen area (screen coordinates) as a PNG file; false when it could not.
bool SaveScreenPng(const RECT& area, const std::wstring& path);

// Saves the client area of a window as its own device context holds it: what the window
// itself painted last, without what lies over it on screen. Under Wine the screen may
// still show an older picture of a window just shown or changed; the window's own
// picture does not lag.
bool SaveWindowPng(HWND window, const std::wstring& path);

}  // namespace testutil
