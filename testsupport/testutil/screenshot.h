#pragma once
// Pictures of what is on screen, for the artefacts of window tests: the screen's pixels,
// so popups and other programs' windows over the area are in the picture too.

#include <windows.h>

#include <string>

namespace testutil {

// Saves the screen area (screen coordinates) as a PNG file; false when it could not.
bool SaveScreenPng(const RECT& area, const std::wstring& path);

}  // namespace testutil
