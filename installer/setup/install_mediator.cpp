#include "setup/install_mediator.h"

#include <shellapi.h>

#include <cwchar>

#include "payload/resources/payload_extract.h"
#include "payload/resources/payload_paths.h"
#include "setup/answering_wait.h"
#include "setup/install_folder.h"
#include "setup/install_progress.h"
#include "setup/plugin_steps.h"
#include "setup/registration.h"
#include "setup/setup_event_log.h"
#include "setup/setup_paths.h"
#include "util/message_pump.h"
#include "util/path_length.h"
#include "util/path_text.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

constexpr DWORD kCancelledResultCode = 0xC0000005;

// Brings the user-interface folder up to the image's "UIENGINE" payload. Its outcome is
// not looked at: a folder restored by an earlier run serves as well. The frame already
// answers peers, and goes on answering while the files are written.
void RestoreUIEngineFolder() {
  const CSetupPaths& paths = CSetupPaths::Instance();
  wchar_t folder[kMaxPathChars];
  wchar_t self[kMaxPathChars];
  wchar_t seven_zip[kMaxPathChars];
  PayloadPaths payload;
  if (paths.GetUIEngineFolder(folder, kMaxPathChars) && paths.GetSelfPath(self, kMaxPathChars) &&
      paths.GetSevenZipPath(seven_zip, kMaxPathChars) &&
      MakePayloadPaths(folder, self, seven_zip, nullptr, &payload)) {
    RunWhileDispatching([&payload] { ExtractEngineResource(payload); });
  }
}

}  // namespace

CInstallMediator::CInstallMediator(int setup_type) : m_nSetupType(setup_type) {}

CInstallMediator::~CInstallMediator() = default;

int CInstallMediator::PrepareWorkDir() {
  wchar_t folder[kMaxPathChars];
  if (!CSetupPaths::Instance().GetUIEngineFolder(folder, kMaxPathChars)) return 0;
  return ::SetCurrentDirectoryW(folder) ? 1 : 0;
}

HRESULT CInstallMediator::LoadUIEngine(HWND frame) {
  ReportSetupEvent(SetupEventKind::kInformation, L"%ls: load ui engine!",
                   L"CInstallMediator::LoadUIEngine");
  RestoreUIEngineFolder();

  wchar_t folder[kMaxPathChars];
  if (CSetupPaths::Instance().GetUIEngineFolder(folder, kMaxPathChars)) module_.Load(folder);

  // A repeated load keeps one reference only.
  const HRESULT created = module_.CreateEngine(IID_ISetupUIEngine, m_pEngine.ReceiveVoid());
  if (!m_pEngine) return created;

  if (!CSetupPaths::Instance().GetUIEngineFolder(folder, kMaxPathChars)) folder[0] = L'\0';
  return m_pEngine->Initialize(frame, folder);
}

BOOL CInstallMediator::PreTranslate(MSG* message) {
  return m_pEngine ? m_pEngine->PreTranslateMessage(message) : FALSE;
}

void CInstallMediator::ShowUI(HWND frame) {
  if (!m_pEngine) return;
  wchar_t previous[kMaxPathChars] = {};
  ReadInstallSource(previous, kMaxPathChars);
  m_pEngine->Show(frame, previous, m_nSetupType);
}

void CInstallMediator::Finish(int close_type) {
  if (finishing_) return;
  finishing_ = true;
  struct Finished {
    bool& flag;
    ~Finished() { flag = false; }
  } finished{finishing_};
  m_nCloseType = close_type;
  if (!m_pEngine) return;
  if (close_type == kCloseTypeStartClient) {
    StartClient();
  } else if (close_type == kCloseTypeCancel) {
    m_bCancelled = 1;
  }

  // Empty until an installation prepared the staging folder: then nothing is reported.
  wchar_t staging[kMaxPathChars] = {};
  CSetupPaths::Instance().GetStagingFolder(staging, kMaxPathChars);
  const bool autorun = m_pEngine->IsAutorunSelected() != FALSE;
  const bool start_client = m_nCloseType == kCloseTypeStartClient;
  if (!m_bCancelled) {
    SendInstallReport(staging, PathLength(staging), 0, autorun, start_client);
    m_pEngine->Close();
  } else {
    // The installation calls Close itself once it notices the cancel.
    SendInstallReport(staging, PathLength(staging), kCancelledResultCode, autorun, start_client);
  }
}

void CInstallMediator::StartClient() {
  // A reference of its own while the engine is asked and the client starts.
  const win::ComPtr<ISetupUIEngine> engine(m_pEngine);
  wchar_t folder[kMaxPathChars] = {};
  engine->GetInstallFolder(folder, kMaxPathChars);
  folder[kMaxPathChars - 1] = L'\0';
  // A bare or relative name would be completed by the search path: whatever program of
  // that name comes first would be started, elevated.
  if (!IsFullInstallFolder(folder)) return;
  wchar_t client[kMaxPathChars];
  if (profile_.IconPath(folder, client, kMaxPathChars)) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = client;
    info.nShow = SW_SHOWNORMAL;
    const BOOL started = ::ShellExecuteExW(&info);
    // The start is not waited for: the process handle only goes.
    const win::ScopedHandle process(started ? info.hProcess : nullptr);
  }
}

void CInstallMediator::Activate() {
  if (m_pEngine) m_pEngine->Activate();
}

void CInstallMediator::OnFileExtracted(const wchar_t* path, std::uint32_t size,
                                       std::uint32_t total) {
  if (!m_pEngine) return;
  PumpTimes(10000);
  wchar_t name[kMaxPathChars] = {};
  FileNamePart(path, name, kMaxPathChars);
  extracted_total_ += size;
  if (m_bCancelled) return;
  m_pEngine->SetCurrentFile(name, size);
  m_pEngine->SetProgress(ExtractionPercent(extracted_total_, total));
}

void CInstallMediator::OnFileFree(const wchar_t*, std::uint64_t, std::uint64_t) {
  if (m_pEngine) PumpMessages();
}

}  // namespace setup
