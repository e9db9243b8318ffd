#pragma once
// The engine object behind the class factory: ISetupUIEngine over the wizard window.
//
// The installer is addressed only through the frame window handed to Initialize (Show's
// frame replaces it when valid): the engine posts its three requests to that handle and
// never looks windows up by title. Posting, not sending, keeps the installer's handlers
// (which call back into the engine and may wait) out of the engine's own call stack.

#include <windows.h>

#include "choices.h"
#include "engine/ui_engine.h"
#include "win/com_object.h"
#include "wizard_window.h"

namespace parvel {

class WizardEngine final : public win::ComObject<setup::ISetupUIEngine>,
                           private WizardWindowEvents {
 public:
  WizardEngine();

  // ISetupUIEngine
  BOOL STDMETHODCALLTYPE PreTranslateMessage(MSG* message) override;
  HRESULT STDMETHODCALLTYPE Initialize(HWND frame, LPCWSTR ui_folder) override;
  HRESULT STDMETHODCALLTYPE Unused5() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Unused6() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Show(HWND frame, LPCWSTR previous_folder, int setup_type) override;
  HRESULT STDMETHODCALLTYPE OnInstallCancelled() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE Unused10() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetProgress(int percent) override;
  HRESULT STDMETHODCALLTYPE SetCurrentFile(LPCWSTR file_name, ULONGLONG size) override;
  HRESULT STDMETHODCALLTYPE GetInstallFolder(LPWSTR buffer, int capacity) override;
  HRESULT STDMETHODCALLTYPE Unused14() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Unused15() override { return E_NOTIMPL; }
  BOOL STDMETHODCALLTYPE IsAutorunSelected() override;
  BOOL STDMETHODCALLTYPE IsEntryKind1Selected() override;
  BOOL STDMETHODCALLTYPE IsEntryKind4Selected() override;
  HRESULT STDMETHODCALLTYPE Activate() override;

 private:
  enum class State {
    kNew,         // before Show
    kChoosing,    // options page, waiting for Install
    kInstalling,  // installation requested (1315 sent)
    kFinished,    // progress reached 100: finish page
    kEnding,      // finish (1317) or cancel requested, waiting for Close
    kClosed,      // 1319 sent
  };

  ~WizardEngine() override;

  // WizardWindowEvents: what the person, or the answer file for them, asked for.
  void OnInstallRequested() override;
  void OnCancelRequested() override;
  void OnFinishRequested(bool start_now) override;

  // Close without the journal line of a call from the installer.
  HRESULT CloseWizard();
  void RequestFinish(int close_type);
  void PostToFrame(UINT message, LPARAM lparam);

  HWND frame_ = nullptr;
  State state_ = State::kNew;
  WizardChoices choices_;
  Answers answers_;
  int files_ = 0;
  WizardWindow window_{this};
};

}  // namespace parvel
