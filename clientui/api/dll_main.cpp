// Wintrel.dll's entry point and its message-loop export.

#include <windows.h>

#include <UIlib.h>

#include "api/language.h"
#include "wintrel/main_window.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  // Recorded on attach and cleared on detach; LoadUiString falls back to this module's string
  // table when no language DLL loads.
  if (reason == DLL_PROCESS_ATTACH)
    client_ui::SetLibraryModule(instance);
  else if (reason == DLL_PROCESS_DETACH)
    client_ui::SetLibraryModule(nullptr);
  return TRUE;
}

extern "C" void RunDuiMessageLoop() {
  DuiLib::CPaintManagerUI::MessageLoop();
}
