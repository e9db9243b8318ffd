#pragma once
// The installer's application object: start-up in a fixed order, the hidden frame's
// message loop, and the exit order.

#include <afxwin.h>
#include <afxwinappex.h>

#include <memory>

namespace setup {

class IInstallMediator;
class CInstallMediator;

class CInstallerApp : public CWinAppEx {
 public:
  CInstallerApp();
  ~CInstallerApp() override;

  // TRUE runs the message loop. TRUE without a main window when another instance was
  // found or the program relaunched itself elevated; FALSE for the "self" and "kill"
  // modes, when the frame or the mediator cannot be created, and when no wizard engine
  // could be loaded (nothing could ever end the run then).
  BOOL InitInstance() override;
  int ExitInstance() override;
  // Every message of the loop goes to the mediator first.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The install mediator; none until start-up creates it.
  IInstallMediator* mediator() const { return m_pMediator; }
  // Lets tests stand in for the mediator; the application does not own it.
  void SetMediatorForTesting(IInstallMediator* mediator) { m_pMediator = mediator; }

 private:
  // Creates the install mediator with the setup type when there is none, prepares its
  // work folder, loads the wizard engine with the frame and shows the wizard. False when
  // the mediator cannot be created or no engine could be loaded: the run cannot go on.
  bool StartMediator(int setup_type);

  IInstallMediator* m_pMediator = nullptr;
  // The mediator made by start-up, deleted first at exit.
  std::unique_ptr<CInstallMediator> owned_mediator_;
};

}  // namespace setup
