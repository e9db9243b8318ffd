/*
 * Implements the installer-facing setup UI engine. The installer calls in to start the wizard,
 * report progress and files, and ask for the chosen options, while WizardWindow reports clicks
 * back through the WizardWindowEvents overrides. state_ only moves forward through kNew,
 * kChoosing, kInstalling, kFinished, kEnding and kClosed, and each handler checks it, so a call or
 * click out of turn is ignored or fails. Every request to the installer goes through PostToFrame,
 * which journals it and posts it to frame_. Answers read in Show can stand in for the person: they
 * can start the install, pick the finish, or cancel or repeat requests after a set number of
 * files.
 */
#include "wizard_engine.h"

#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "call_journal.h"
#include "module.h"

namespace parvel {
namespace {

// The engine's journal (README.md): one line per call received from the installer and
// per request sent to it.
void Journal(const wchar_t* entry, const std::vector<std::wstring>& fields = {}) {
  journal::Append(L"PARVEL_JOURNAL", entry, fields);
}

// A null string from the installer becomes empty, so journal fields can always be built.
std::wstring Text(LPCWSTR text) {
  return text ? std::wstring(text) : std::wstring();
}

}  // namespace

// Paired with UnlockModule in the destructor, so the count covers each engine from construction to
// destruction.
WizardEngine::WizardEngine() {
  LockModule();
}

WizardEngine::~WizardEngine() {
  UnlockModule();
}

BOOL STDMETHODCALLTYPE WizardEngine::PreTranslateMessage(MSG* message) {
  return window_.PreTranslate(message);
}

// The user-interface folder holds nothing this engine needs: its pages are built in code.
HRESULT STDMETHODCALLTYPE WizardEngine::Initialize(HWND frame, LPCWSTR ui_folder) {
  Journal(L"Initialize", {Text(ui_folder)});
  // A handle that is not a window is refused, and frame_ keeps whatever it held before.
  if (!::IsWindow(frame)) return E_INVALIDARG;
  frame_ = frame;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WizardEngine::Show(HWND frame, LPCWSTR previous_folder, int setup_type) {
  Journal(L"Show", {Text(previous_folder), std::to_wstring(setup_type)});
  // Show can run only once, because any later call finds state_ past kNew.
  if (state_ != State::kNew) return E_UNEXPECTED;
  if (::IsWindow(frame)) frame_ = frame;
  // Fails only when neither this call nor Initialize gave a valid window, since requests would
  // have nowhere to go.
  if (!frame_) return E_INVALIDARG;

  const WizardChoices defaults = DefaultChoices(previous_folder ? previous_folder : L"");
  const std::wstring answer_file = AnswerFilePath();
  // With no answer file, the defaults built from the previous folder are the whole answer set;
  // otherwise the file is read on top of those same defaults.
  if (answer_file.empty())
    answers_.choices = defaults;
  else
    answers_ = ReadAnswers(answer_file, defaults);
  choices_ = answers_.choices;

  if (!window_.Create(choices_, setup_type == setup::kSetupTypeUpgrade)) return E_FAIL;
  state_ = State::kChoosing;
  // Comes after state_ becomes kChoosing because OnInstallRequested ignores any other state; it
  // reads back the window just filled from choices_, as if Install had been clicked.
  if (answers_.start) OnInstallRequested();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WizardEngine::OnInstallCancelled() {
  Journal(L"OnInstallCancelled");
  // A cancel notice while choosing changes no state; the status line still changes and the Cancel
  // button is disabled.
  if (state_ == State::kInstalling || state_ == State::kFinished) state_ = State::kEnding;
  window_.SetStatus(L"The installation was cancelled.", false);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WizardEngine::Close() {
  Journal(L"Close");
  return CloseWizard();
}

HRESULT WizardEngine::CloseWizard() {
  // A second close returns S_FALSE without destroying again or posting the quit request twice.
  if (state_ == State::kClosed) return S_FALSE;
  window_.Destroy();
  state_ = State::kClosed;
  PostToFrame(setup::WM_SETUP_QUIT, 0);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WizardEngine::SetProgress(int percent) {
  Journal(L"SetProgress", {std::to_wstring(percent)});
  // The bar gets the clamped value, but the finish test uses the raw percent, so 150 also ends the
  // installation.
  window_.SetProgress(std::clamp(percent, 0, 100));
  // Only the first report at or above 100 while installing turns to the finish page; later reports
  // just move the bar.
  if (percent >= 100 && state_ == State::kInstalling) {
    state_ = State::kFinished;
    window_.ShowPage(Page::kFinish);
    if (answers_.finish) RequestFinish(*answers_.finish);
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WizardEngine::SetCurrentFile(LPCWSTR file_name, ULONGLONG size) {
  Journal(L"SetCurrentFile", {Text(file_name), std::to_wstring(size)});
  window_.SetCurrentFile(file_name, size);
  // Counted on every call in any state, and the thresholds below are tested for equality, so each
  // fires at most once. For example, with cancel_after_files 3, the third file cancels; if both
  // thresholds are equal, the repeated install request is posted before the cancel.
  ++files_;
  if (state_ == State::kInstalling && answers_.repeat_install_after_files > 0 &&
      files_ == answers_.repeat_install_after_files)
    PostToFrame(setup::WM_SETUP_INSTALL, 0);
  if (state_ == State::kInstalling && answers_.cancel_after_files > 0 &&
      files_ == answers_.cancel_after_files)
    OnCancelRequested();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WizardEngine::GetInstallFolder(LPWSTR buffer, int capacity) {
  Journal(L"GetInstallFolder", {std::to_wstring(capacity)});
  if (!buffer || capacity <= 0) return E_INVALIDARG;
  // A folder given in the answers overrides the one the person chose.
  const std::wstring& folder =
      answers_.answered_folder ? *answers_.answered_folder : choices_.folder;
  // The capacity must leave room for the terminator: for a 5-character folder, a capacity of 5
  // fails with an emptied buffer, and a capacity of 6 copies 5 characters and puts the null at
  // index 5.
  if (folder.size() >= static_cast<size_t>(capacity)) {
    buffer[0] = L'\0';
    return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  }
  std::copy(folder.begin(), folder.end(), buffer);
  buffer[folder.size()] = L'\0';
  return S_OK;
}

BOOL STDMETHODCALLTYPE WizardEngine::IsAutorunSelected() {
  Journal(L"IsAutorunSelected");
  return choices_.autorun;
}

BOOL STDMETHODCALLTYPE WizardEngine::IsEntryKind1Selected() {
  Journal(L"IsEntryKind1Selected");
  return choices_.entry_kind1;
}

BOOL STDMETHODCALLTYPE WizardEngine::IsEntryKind4Selected() {
  Journal(L"IsEntryKind4Selected");
  return choices_.entry_kind4;
}

HRESULT STDMETHODCALLTYPE WizardEngine::Activate() {
  Journal(L"Activate");
  window_.Activate();
  return S_OK;
}

void WizardEngine::OnInstallRequested() {
  // A second Install click, or an automatic start after a click, does nothing once installing.
  if (state_ != State::kChoosing) return;
  const WizardChoices choices = window_.ReadChoices();
  // An empty or relative folder keeps the options page and state_ unchanged, so the person can
  // correct it.
  if (choices.folder.empty() || ::PathIsRelativeW(choices.folder.c_str())) {
    window_.ShowMessage(L"Please enter the full path of a folder to install into.");
    return;
  }
  choices_ = choices;
  state_ = State::kInstalling;
  window_.ShowPage(Page::kProgress);
  PostToFrame(setup::WM_SETUP_INSTALL, 0);
}

void WizardEngine::OnCancelRequested() {
  switch (state_) {
    case State::kChoosing:
      // No installation will run, so nobody else ends the program: end it here.
      PostToFrame(setup::WM_SETUP_FINISH, setup::kCloseTypeCancel);
      CloseWizard();
      break;
    case State::kInstalling:
      // The installer notices the cancel, finishes its procedure and calls Close.
      state_ = State::kEnding;
      window_.SetStatus(L"Cancelling the installation...", false);
      PostToFrame(setup::WM_SETUP_FINISH, setup::kCloseTypeCancel);
      break;
    case State::kFinished:
      // Leaving the finish page any other way than Finish does not start the client.
      RequestFinish(0);
      break;
    default:
      break;
  }
}

void WizardEngine::OnFinishRequested(bool start_now) {
  // Ignored off the finish page; the checkbox chooses between kCloseTypeStartClient and 0.
  if (state_ == State::kFinished) RequestFinish(start_now ? setup::kCloseTypeStartClient : 0);
}

void WizardEngine::RequestFinish(int close_type) {
  // kEnding is set first, so later Cancel or Finish clicks fall through to the ignored cases.
  state_ = State::kEnding;
  PostToFrame(setup::WM_SETUP_FINISH, close_type);
  // The same finish request is posted twice only when the answers ask for it.
  if (answers_.repeat_finish) PostToFrame(setup::WM_SETUP_FINISH, close_type);
}

void WizardEngine::PostToFrame(UINT message, LPARAM lparam) {
  // Only the finish request carries a value.
  if (message == setup::WM_SETUP_FINISH)
    Journal(L"Sent", {std::to_wstring(message), std::to_wstring(lparam)});
  else
    Journal(L"Sent", {std::to_wstring(message)});
  ::PostMessageW(frame_, message, 0, lparam);
}

}  // namespace parvel
