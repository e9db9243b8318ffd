#pragma once
// The extended application class. The installer uses none of its extras (visual
// managers, state persistence), so it adds nothing to CWinApp but the constructor flag.

#include <afxwin.h>

class CWinAppEx : public CWinApp {
 public:
  explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE)
      : m_bResourceSmartUpdate(bResourceSmartUpdate) {}

  // Whether resources are reloaded when they change; kept for the real framework.
  BOOL m_bResourceSmartUpdate;
};
