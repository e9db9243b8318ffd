#include "app/main_frame.h"

#include <cstdint>

#include "app/installer_app.h"
#include "app/peer_message.h"
#include "engine/ui_engine.h"
#include "setup/install_mediator_interface.h"

namespace setup {
namespace {

// Overlapped window with caption, system menu, thick frame, minimise and maximise boxes,
// created disabled and not visible.
constexpr DWORD kFrameStyle = 0x08CF0000;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_QUERYENDSESSION()
  ON_WM_ENDSESSION()
  ON_MESSAGE(WM_COPYDATA, &CMainFrame::OnCopyData)
  ON_MESSAGE(WM_SETUP_INSTALL, &CMainFrame::OnSetupInstall)
  ON_MESSAGE(WM_SETUP_FINISH, &CMainFrame::OnSetupFinish)
  ON_MESSAGE(WM_SETUP_QUIT, &CMainFrame::OnSetupQuit)
END_MESSAGE_MAP()
// clang-format on

BOOL CMainFrame::CreateHidden() {
  return Create(nullptr, L"SetupMainFrame", kFrameStyle, rectDefault, nullptr, nullptr, 0);
}

IInstallMediator* CMainFrame::Mediator() {
  auto* app = static_cast<CInstallerApp*>(AfxGetApp());
  return app ? app->mediator() : nullptr;
}

int CMainFrame::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  SetWindowText(m_nSetupType == kSetupTypeUpgrade ? kUpgradeFrameTitle : kSetupFrameTitle);
  return 0;
}

void CMainFrame::OnDestroy() {
  KillTimer(kInstallTimerId);
  CFrameWnd::OnDestroy();
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kInstallTimerId) {
    CFrameWnd::OnTimer(nIDEvent);
    return;
  }
  // Once per request: the installation dispatches messages itself while it runs.
  KillTimer(kInstallTimerId);
  if (IInstallMediator* mediator = Mediator()) mediator->Install();
}

// The session may not end while the installer runs.
BOOL CMainFrame::OnQueryEndSession() {
  return FALSE;
}

// Handled so that the framework's default, which would run the exit processing in the
// middle of an installation, never runs.
void CMainFrame::OnEndSession(BOOL) {}

LRESULT CMainFrame::OnCopyData(WPARAM, LPARAM lParam) {
  uint32_t command = 0;
  if (!ReadPeerCommand(reinterpret_cast<const COPYDATASTRUCT*>(lParam), &command)) return 0;
  if (command == kPeerCommandQuery) return kInstallerIdentity;
  if (command == kPeerCommandActivate) {
    if (IInstallMediator* mediator = Mediator()) mediator->Activate();
  }
  return 0;
}

LRESULT CMainFrame::OnSetupInstall(WPARAM, LPARAM) {
  SetTimer(kInstallTimerId, kInstallTimerDelayMs, nullptr);
  return 0;
}

LRESULT CMainFrame::OnSetupFinish(WPARAM, LPARAM lParam) {
  if (IInstallMediator* mediator = Mediator()) mediator->Finish(static_cast<int>(lParam));
  return 0;
}

LRESULT CMainFrame::OnSetupQuit(WPARAM, LPARAM) {
  ::PostQuitMessage(0);
  return 0;
}

}  // namespace setup
