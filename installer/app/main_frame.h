#pragma once
// The installer's hidden main frame: the address of the wizard engine's requests and of
// other installer instances.

#include <afxwin.h>

namespace setup {

class IInstallMediator;

// The timer through which WM_SETUP_INSTALL runs the installation.
inline constexpr UINT_PTR kInstallTimerId = 4096;
inline constexpr UINT kInstallTimerDelayMs = 500;

class SetupTypeConfig {
 public:
  explicit SetupTypeConfig(int setup_type) : m_nSetupType(setup_type) {}

  // kSetupTypeNormal, or kSetupTypeUpgrade for an upgrade run.
  int m_nSetupType;
};

class CMainFrame : public CFrameWnd, public SetupTypeConfig {
 public:
  explicit CMainFrame(int setup_type) : SetupTypeConfig(setup_type) {}

  // Creates the window disabled and hidden, of the default frame class and rectangle. Its
  // title then reads "ZorqSetup_FrameWnd", or "ZorqUpgrade_FrameWnd" for an upgrade.
  BOOL CreateHidden();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnEndSession(BOOL bEnding);
  afx_msg LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetupInstall(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetupFinish(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetupQuit(WPARAM wParam, LPARAM lParam);

 private:
  // The application's mediator; null while there is none, and requests then do nothing.
  static IInstallMediator* Mediator();

  DECLARE_MESSAGE_MAP()
};

}  // namespace setup
