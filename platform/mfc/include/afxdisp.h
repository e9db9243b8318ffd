#pragma once
// Control-container support. This layer hosts no ActiveX controls, so there is nothing
// to switch on; the call stays so that start-up reads the same on the real framework.

#include <afxwin.h>

inline void AfxEnableControlContainer() {}
