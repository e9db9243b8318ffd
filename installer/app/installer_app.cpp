#include "app/installer_app.h"

#include <afxdisp.h>
#include <commctrl.h>

#include <new>
#include <optional>

#include "app/command_line.h"
#include "app/compat_assistant.h"
#include "app/gdiplus_startup.h"
#include "app/instance_guard.h"
#include "app/main_frame.h"
#include "app/peer_message.h"
#include "engine/ui_engine.h"
#include "setup/install_mediator.h"
#include "setup/install_mediator_interface.h"
#include "setup/library_search.h"

namespace setup {
namespace {

// "ZorqClient卸载程序已经在运行！" and "提示".
constexpr wchar_t kUninstallerRunningText[] =
    L"ZorqClient\u5378\u8f7d\u7a0b\u5e8f\u5df2\u7ecf\u5728\u8fd0\u884c\uff01";
constexpr wchar_t kNoticeCaption[] = L"\u63d0\u793a";

}  // namespace

CInstallerApp::CInstallerApp() : CWinAppEx(TRUE) {}

CInstallerApp::~CInstallerApp() = default;

BOOL CInstallerApp::InitInstance() {
  // Before any library is loaded by name: never from the program's own (download) folder.
  RestrictLibrarySearchToSystemFolder();
  // List-view, tree-view, bar, tab, up-down, progress, hot-key and animation classes.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
  ::InitCommonControlsEx(&controls);
  CWinAppEx::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey(L"ZorqSetup");

  // Held until the frame serves peers: a second instance waits until then.
  std::optional<CSetupInstanceGuard> guard(std::in_place, kInstallerIdentity);
  int peer_present = 0;
  if (!guard->Acquire(&peer_present)) {
    const int identity = guard->QueryPeer();
    if (peer_present && identity == kUninstallerIdentity) {
      ::MessageBoxW(nullptr, kUninstallerRunningText, kNoticeCaption, MB_OK);
    }
    return TRUE;  // no main window: the program ends
  }

  StopCompatibilityAssistant();

  CCommandLineInfoEx command_line;
  {
    const ProcessArguments arguments;
    ReadCommandLine(arguments.count(), arguments.values(), command_line);
  }
  if (command_line.m_nSetupMode == kSetupModeKill || command_line.m_nSetupMode == kSetupModeSelf) {
    return FALSE;
  }

  const int setup_type =
      command_line.m_nSetupMode == kSetupModeUpgrade ? kSetupTypeUpgrade : kSetupTypeNormal;
  auto* frame = new CMainFrame(setup_type);
  // The main window before creation: a frame refused during creation has deleted itself
  // and is forgotten; one refused before its first message is deleted at exit.
  m_pMainWnd = frame;
  if (!frame->CreateHidden()) return FALSE;
  frame->ModifyStyleEx(0, WS_EX_TRANSPARENT);
  frame->EnableWindow(TRUE);

  ProcessGdiplusStartup().StartOnce();
  // The frame answers peers from here on, also while the engine load below waits on its
  // error message.
  guard.reset();

  return StartMediator(setup_type) ? TRUE : FALSE;
}

bool CInstallerApp::StartMediator(int setup_type) {
  if (!owned_mediator_) {
    owned_mediator_.reset(new (std::nothrow) CInstallMediator(setup_type));
    if (!owned_mediator_) return false;
    m_pMediator = owned_mediator_.get();
  }
  const HWND frame = m_pMainWnd->GetSafeHwnd();
  owned_mediator_->PrepareWorkDir();
  owned_mediator_->LoadUIEngine(frame);
  owned_mediator_->ShowUI(frame);
  // Only the engine ever asks the program to end: without one, end after its message.
  return owned_mediator_->HasEngine();
}

int CInstallerApp::ExitInstance() {
  m_pMediator = nullptr;
  owned_mediator_.reset();  // releases the engine while the frame still exists
  delete m_pMainWnd;        // destroys the frame window if it still exists
  m_pMainWnd = nullptr;
  return CWinAppEx::ExitInstance();
}

BOOL CInstallerApp::PreTranslateMessage(MSG* pMsg) {
  if (m_pMediator && m_pMediator->PreTranslate(pMsg)) return TRUE;
  return CWinAppEx::PreTranslateMessage(pMsg);
}

}  // namespace setup
