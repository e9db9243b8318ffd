#pragma once
// The install mediator: between the application shell, the wizard engine and the
// installation steps. The shell creates it after the frame, calls PrepareWorkDir,
// LoadUIEngine and ShowUI once, then forwards the engine's requests; the engine never
// calls the mediator. The shell deletes it through CCInstallBuilderEventNotify's
// destructor.

#include <windows.h>

#include <cstdint>

#include "engine/ui_engine.h"
#include "payload/resources/install_event_notify.h"
#include "setup/engine_module.h"
#include "setup/file_free_event_notify.h"
#include "setup/install_mediator_interface.h"
#include "setup/setup_profile.h"
#include "win/com_ptr.h"

namespace setup {

class CInstallMediator : public IInstallMediator,
                         public CCInstallBuilderEventNotify,
                         public IFileFreeEventNotify {
 public:
  // `setup_type`: kSetupTypeNormal or kSetupTypeUpgrade, handed on to the engine.
  explicit CInstallMediator(int setup_type);
  // Releases the engine, then frees the engine library.
  ~CInstallMediator() override;
  CInstallMediator(const CInstallMediator&) = delete;
  CInstallMediator& operator=(const CInstallMediator&) = delete;

  int PrepareWorkDir() override;
  HRESULT LoadUIEngine(HWND frame) override;
  BOOL PreTranslate(MSG* message) override;
  void ShowUI(HWND frame) override;
  void Install() override;  // install_flow.cpp
  void Finish(int close_type) override;
  void Activate() override;

  // Each restored file moves the wizard's progress (0..90) unless cancelled.
  void OnFileExtracted(const wchar_t* path, std::uint32_t size, std::uint32_t total) override;
  // Keeps the wizard responsive while earlier files are removed.
  void OnFileFree(const wchar_t* path, std::uint64_t size, std::uint64_t total) override;

  // False when no engine could be loaded: nothing can then ever end the run.
  bool HasEngine() const { return static_cast<bool>(m_pEngine); }

 private:
  // Starts "Lumeno.exe" from the folder the engine names.
  void StartClient();

  CEngineModule module_;
  CSetupProfile profile_;
  // Declared after the module: the engine is released before its library is freed.
  win::ComPtr<ISetupUIEngine> m_pEngine;
  int m_bCancelled = 0;
  int m_nCloseType = -1;
  int m_nSetupType;
  // Set by the first Install: installations never repeat or nest.
  bool installation_started_ = false;
  // Set while a finish request is handled: the report's wait dispatches messages, and a
  // finish request arriving then would report and start the client a second time.
  bool finishing_ = false;
  // The sizes of all files extracted so far, over every installation of the process.
  std::uint64_t extracted_total_ = 0;
};

}  // namespace setup
