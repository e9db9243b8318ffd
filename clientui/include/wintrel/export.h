#pragma once
// Everything a client program calls in Wintrel.dll is exported from the library and
// imported by the client.

#include <windows.h>

#ifdef WINTREL_EXPORTS
#define WINTREL_API __declspec(dllexport)
#else
#define WINTREL_API __declspec(dllimport)
#endif
