#pragma once
// The wizard's window: one plain Win32 window with three pages (options, progress,
// finish). It only shows and reports; WizardEngine decides what a click means.

#include <windows.h>

#include <vector>

#include "choices.h"

namespace parvel {

class WizardWindowEvents {
 public:
  virtual void OnInstallRequested() = 0;
  // The Cancel button, Escape or the window's close box, on any page.
  virtual void OnCancelRequested() = 0;
  virtual void OnFinishRequested(bool start_now) = 0;

 protected:
  ~WizardWindowEvents() = default;
};

enum class Page { kOptions, kProgress, kFinish };

class WizardWindow {
 public:
  explicit WizardWindow(WizardWindowEvents* events) : events_(events) {}
  WizardWindow(const WizardWindow&) = delete;
  WizardWindow& operator=(const WizardWindow&) = delete;
  ~WizardWindow() { Destroy(); }

  // Creates and shows the window on its options page, filled with `initial`.
  bool Create(const WizardChoices& initial, bool upgrade);
  void Destroy();

  // The options as the page shows them; the folder ends with a backslash.
  WizardChoices ReadChoices() const;

  void ShowPage(Page page);
  void SetProgress(int percent);
  void SetCurrentFile(const wchar_t* name, ULONGLONG size);
  // The progress page's heading; `allow_cancel` false also disables its Cancel button.
  void SetStatus(const wchar_t* text, bool allow_cancel);
  void Activate();
  // A modal notice over the window.
  void ShowMessage(const wchar_t* text);

  // Keyboard navigation between the controls (Tab, Enter, Escape).
  BOOL PreTranslate(MSG* message);

 private:
  struct Control {
    HWND hwnd;
    unsigned pages;  // bit per Page shown on
  };

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(int id);
  HWND AddControl(const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
                  unsigned pages, int x, int y, int width, int height);

  WizardWindowEvents* events_;
  HWND hwnd_ = nullptr;
  Page page_ = Page::kOptions;
  std::vector<Control> controls_;
};

}  // namespace parvel
