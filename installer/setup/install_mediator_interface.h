#pragma once
// What the application shell asks of the install mediator. The application owns the
// mediator and deletes it through the mediator's own class, never through this interface.

#include <windows.h>

namespace setup {

class IInstallMediator {
 public:
  // Makes the user-interface folder the current directory; non-zero on success.
  virtual int PrepareWorkDir() = 0;  // 0
  // Restores and loads the engine and initialises it with the frame window; answers the
  // engine's Initialize result, or 0/-1 from creating the engine object.
  virtual HRESULT LoadUIEngine(HWND frame) = 0;  // 1
  // Non-zero when the engine handled the message of the loop.
  virtual BOOL PreTranslate(MSG* message) = 0;  // 2
  virtual void ShowUI(HWND frame) = 0;          // 3
  // Runs the installation (frame timer 4096).
  virtual void Install() = 0;  // 4
  // The engine's close request (frame message 1317) with its close type.
  virtual void Finish(int close_type) = 0;  // 5
  // A second instance asked for the wizard to come forward.
  virtual void Activate() = 0;  // 6

 protected:
  ~IInstallMediator() = default;
};

}  // namespace setup
