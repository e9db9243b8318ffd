#include "small_windows_demo.h"

#include <functional>
#include <iterator>

namespace {

// Calls `step` with 0, 1, 2... every `interval_ms` while a message loop runs, until it
// returns false. One stepper at a time.
class Stepper {
 public:
  Stepper(UINT interval_ms, std::function<bool(int)> step) : step_(std::move(step)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, interval_ms, &Stepper::OnTimer);
  }
  ~Stepper() {
    Stop();
    current_ = nullptr;
  }
  Stepper(const Stepper&) = delete;
  Stepper& operator=(const Stepper&) = delete;

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (current_ && !current_->step_(current_->count_++)) current_->Stop();
  }
  void Stop() {
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
  }

  static inline Stepper* current_ = nullptr;
  std::function<bool(int)> step_;
  UINT_PTR timer_ = 0;
  int count_ = 0;
};

constexpr UINT kStepMs = 400;

// The demo's own question for the two-button box, in the languages of the library.
const wchar_t* QuestionText(uint32_t language) {
  switch (language & 0x3FF) {
    case LANG_CHINESE:
      return (language & 0xFC00) == 0x0400 ? L"要繼續看其他視窗嗎？" : L"要继续看其他窗口吗？";
    default:
      return L"Shall we look at the other windows?";
  }
}

void ShowMessageBoxes(HINSTANCE instance, uint32_t language, DelegateLog* log,
                      const bool* time_is_up) {
  MessageBoxLog delegate(log, /*ends_message_loop=*/false);
  std::shared_ptr<client_ui::ZorqMsgBoxDuiwnd> box = CreateMsgBoxDuiWnd(instance, &delegate);
  // Box type 2: yes and no. ShowModal returns when the box closes.
  box->ShowModal(nullptr, L"Lumeno", QuestionText(language), 2);
  // The library's own notice, with its own text and a single button.
  if (!*time_is_up) box->Show(nullptr, client_ui::kMessageBoxSpecNotice);
}

void ShowUpdateProgress(HINSTANCE instance, DelegateLog* log) {
  UpdateWindowLog delegate(log, /*ends_message_loop=*/true);
  std::shared_ptr<client_ui::ZorqUpdateDuiwnd> update = CreateUpdateDuiWnd(instance, &delegate);
  if (!update->CreateMainFrame(nullptr, L"Lumeno")) return;
  update->ShowMainFrame(true, true);
  // The update runs from 0 to 100 percent, then its window closes.
  Stepper steps(kStepMs, [&update](int step) {
    if (step > 10) {
      PostMessageW(update->GetSafeHandle(), WM_CLOSE, 0, 0);
      return false;
    }
    update->SetProgress(step * 10);
    return true;
  });
  RunDuiMessageLoop();
}

void ShowProtectEye(HINSTANCE instance, DelegateLog* log) {
  ProtectEyeLog delegate(log, /*ends_message_loop=*/false);
  std::shared_ptr<client_ui::ZorqProtectEyeDuiwnd> eye =
      CreateProtectEyeDuiWnd(instance, &delegate);
  // Modal: returns when the user closes the window.
  eye->Show(nullptr, true);
}

void ShowFlashUpdate(HINSTANCE instance, DelegateLog* log) {
  FlashUpdateLog delegate(log, /*ends_message_loop=*/true);
  std::shared_ptr<client_ui::ZorqFlashUpdateDuiwnd> flash =
      CreateFlashUpdateDuiWnd(instance, &delegate);
  flash->Show(nullptr, true, false);
  if (!flash->IsValid()) return;
  // Progress, a failure, a retry that gets through; the window then stays until closed.
  struct State {
    int percent;
    bool failed;
  };
  static constexpr State kStates[] = {{0, false},  {30, false}, {60, true},
                                      {60, false}, {90, false}, {100, false}};
  Stepper steps(kStepMs, [&flash](int step) {
    flash->SetUpdateProgress(kStates[step].percent, kStates[step].failed);
    return step + 1 < static_cast<int>(std::size(kStates));
  });
  RunDuiMessageLoop();
}

}  // namespace

void ShowSmallWindow(SmallWindow window, HINSTANCE instance, uint32_t language, DelegateLog* log,
                     const bool* time_is_up) {
  switch (window) {
    case SmallWindow::kMessageBox:
      ShowMessageBoxes(instance, language, log, time_is_up);
      break;
    case SmallWindow::kUpdate:
      ShowUpdateProgress(instance, log);
      break;
    case SmallWindow::kProtectEye:
      ShowProtectEye(instance, log);
      break;
    case SmallWindow::kFlashUpdate:
      ShowFlashUpdate(instance, log);
      break;
  }
}

void ShowEachSmallWindow(HINSTANCE instance, uint32_t language, DelegateLog* log,
                         const bool* time_is_up) {
  for (SmallWindow window : {SmallWindow::kMessageBox, SmallWindow::kUpdate,
                             SmallWindow::kProtectEye, SmallWindow::kFlashUpdate}) {
    if (*time_is_up) return;
    ShowSmallWindow(window, instance, language, log, time_is_up);
  }
}
