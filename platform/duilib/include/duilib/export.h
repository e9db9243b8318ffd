#pragma once
// Every public class of DuiLib.dll is exported from the DLL and imported by its users.

#include <windows.h>

#include <tchar.h>

#ifdef UILIB_EXPORTS
#define UILIB_API __declspec(dllexport)
#else
#define UILIB_API __declspec(dllimport)
#endif
