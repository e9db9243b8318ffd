#pragma once
// Tree-helper observers that keep the window responsive: each only dispatches the
// thread's pending messages.

#include <windows.h>

namespace setup {

void PumpOnList(int kind, const wchar_t* path, const WIN32_FIND_DATAW* findData);
void PumpOnDelete(int kind, const wchar_t* path);
void PumpOnCopy(int kind, const wchar_t* source, const wchar_t* destination);

}  // namespace setup
