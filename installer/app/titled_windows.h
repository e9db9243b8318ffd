#pragma once

#include <windows.h>

#include <vector>

namespace setup {

// The top-level windows, in any process, whose text is exactly `title` (case-sensitive).
std::vector<HWND> FindTitledWindows(const wchar_t* title);

// Sends (or posts) the message to every top-level window, in any process, whose text is
// exactly `title` (case-sensitive). With `parent_filter` set, only windows whose parent
// (or owner) is that window are addressed. An absent or empty title does nothing.
void SendToTitledWindows(const wchar_t* title, UINT message, WPARAM wParam, LPARAM lParam,
                         bool send, HWND parent_filter);

}  // namespace setup
