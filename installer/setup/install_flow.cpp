// The installation procedure of the mediator (frame timer 4096): stop the earlier
// programs, restore the payload into the staging folder, remove the earlier installation,
// copy, create launch entries, register, reinstall the capture device.

#include <windows.h>

#include <cwchar>

#include "payload/resources/payload_extract.h"
#include "payload/resources/payload_paths.h"
#include "setup/current_directory.h"
#include "setup/install_folder.h"
#include "setup/install_mediator.h"
#include "setup/launch_entries.h"
#include "setup/plugin_steps.h"
#include "setup/previous_install_removal.h"
#include "setup/pump_observers.h"
#include "setup/registration.h"
#include "setup/setup_paths.h"
#include "util/file_system.h"
#include "util/file_tree.h"
#include "util/path_length.h"
#include "util/path_text.h"

namespace setup {
namespace {

constexpr int kProgressAfterRemoval = 95;
constexpr int kProgressAfterCopy = 98;
constexpr int kProgressDone = 100;

// The client's files from the running image into the staging folder; every file is
// reported to `sink`. The outcome is not looked at: the steps after it run regardless.
void RestorePayload(const wchar_t* staging, CCInstallBuilderEventNotify* sink) {
  const CSetupPaths& paths = CSetupPaths::Instance();
  CreateFolderChain(staging, PathLength(staging));
  wchar_t self[kMaxPathChars];
  wchar_t seven_zip[kMaxPathChars];
  PayloadPaths payload;
  if (paths.GetSelfPath(self, kMaxPathChars) && paths.GetSevenZipPath(seven_zip, kMaxPathChars) &&
      MakePayloadPaths(staging, self, seven_zip, sink, &payload)) {
    ExtractArchivePayload(payload);
  }
}

}  // namespace

void CInstallMediator::Install() {
  if (!m_pEngine) return;
  // Once per run. A repeated request arrives through the messages that the steps below
  // dispatch; a nested run would empty the staging folder the outer one restores into.
  if (installation_started_) return;
  installation_started_ = true;

  wchar_t previous[kMaxPathChars] = {};
  ReadInstallSource(previous, kMaxPathChars);
  StopRunningPrograms(previous, PathLength(previous));

  wchar_t staging[kMaxPathChars];
  if (!CSetupPaths::Instance().PrepareStagingFolder(staging, kMaxPathChars)) return;
  RestorePayload(staging, this);
  StopRunningPrograms(staging, PathLength(staging));

  if (*previous) {
    // The staging folder holds the plug-ins of the version being installed.
    ScopedCurrentDirectory in_staging(staging);
    for (const int kind : {kEntryKind1, kEntryKindAlways, kEntryKindAutorun, kEntryKind4}) {
      DestroyEntries(previous, kind);
    }
  }
  if (IsMarkedInstalled()) RemovePreviousInstallation(previous, PathLength(previous), this);
  m_pEngine->SetProgress(kProgressAfterRemoval);

  if (!m_bCancelled) {
    wchar_t install[kMaxPathChars] = {};
    m_pEngine->GetInstallFolder(install, kMaxPathChars);
    install[kMaxPathChars - 1] = L'\0';
    const bool usable = IsFullInstallFolder(install);
    if (usable) CopyTree(staging, install, PumpOnCopy);
    m_pEngine->SetProgress(kProgressAfterCopy);
    if (usable) {
      {
        ScopedCurrentDirectory in_staging(staging);
        if (m_pEngine->IsAutorunSelected()) CreateEntry(install, kEntryKindAutorun);
        if (m_pEngine->IsEntryKind1Selected()) CreateEntry(install, kEntryKind1);
        CreateEntry(install, kEntryKindAlways);
        if (m_pEngine->IsEntryKind4Selected()) CreateEntry(install, kEntryKind4);
      }
      RegisterUrlProtocol(install);
      RegisterInstallation(install);
    }
    ReinstallCaptureDevice(staging, PathLength(staging));
  }
  m_pEngine->SetProgress(kProgressDone);
  if (m_bCancelled) {
    m_pEngine->OnInstallCancelled();
    m_pEngine->Close();
  }
}

}  // namespace setup
