#pragma once
// The installer's application object: start-up in a fixed order, the hidden frame's
// message loop, and the exit order.

#include <afxwin.h>
#include <afxwinappex.h>

namespace setup {

class IInstallMediator;

class CInstallerApp : public CWinAppEx {
 public:
  CInstallerApp();

  // TRUE runs the message loop. TRUE without a main window when another instance was
  // found or the program relaunched itself elevated; FALSE for the "self" and "kill"
  // modes and when the frame cannot be created.
  BOOL InitInstance() override;
  int ExitInstance() override;
  // Every message of the loop goes to the mediator first.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The install mediator; none until start-up creates it.
  IInstallMediator* mediator() const { return m_pMediator; }
  // Lets tests stand in for the mediator; the application does not own it.
  void SetMediatorForTesting(IInstallMediator* mediator) { m_pMediator = mediator; }

 private:
  IInstallMediator* m_pMediator = nullptr;
};

}  // namespace setup
