// The application object, its message loop and the run that AfxWinMain drives.

#include <afxwin.h>

namespace {
// The one application object, set by the CWinApp constructor. A later-built application replaces
// it, and a destructor clears it only if it still points at itself.
CWinApp* g_app = nullptr;
}  // namespace

CWinApp* AfxGetApp() {
  return g_app;
}

CWnd* AfxGetMainWnd() {
  return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
  // Falls back to the executable's handle before AfxWinMain has stored one, so window classes
  // registered early still get a module.
  return ::GetModuleHandleW(nullptr);
}

CWinApp::CWinApp(LPCWSTR lpszAppName) : m_pszAppName(lpszAppName) {
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::Run() {
  // Without a main window nothing could ever end the loop.
  if (!m_pMainWnd) return quit_code_;
  MSG msg;
  BOOL got;
  while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    // TRUE means consumed: the message is neither translated nor dispatched.
    if (PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // GetMessageW returns 0 on WM_QUIT, whose wParam holds the exit code, and -1 on error, which
  // becomes quit code -1.
  quit_code_ = got == 0 ? static_cast<int>(msg.wParam) : -1;
  return quit_code_;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  CWnd* main = m_pMainWnd;
  if (!main || !main->m_hWnd) return FALSE;
  // Only messages for the main window or one of its descendants are offered to it.
  if (pMsg->hwnd != main->m_hWnd && !::IsChild(main->m_hWnd, pMsg->hwnd)) return FALSE;
  return main->PreTranslateMessage(pMsg);
}

int CWinApp::ExitInstance() {
  return quit_code_;
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey) {
  registry_key_ = lpszRegistryKey ? lpszRegistryKey : L"";
}

void CCommandLineInfo::ParseParam(const wchar_t*, BOOL, BOOL) {}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = hInstance;
  app->m_lpCmdLine = lpCmdLine;
  app->m_nCmdShow = nCmdShow;
  // ExitInstance runs whether or not InitInstance succeeded, and its value is the process result.
  if (app->InitInstance()) app->Run();
  return app->ExitInstance();
}
