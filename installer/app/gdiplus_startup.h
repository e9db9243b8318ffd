#pragma once
// GDI+ for the wizard engine, started once per process and shut down at process exit.

#include <windows.h>

namespace setup {

class CSetupGdiplusStartup {
 public:
  CSetupGdiplusStartup() = default;
  ~CSetupGdiplusStartup();
  CSetupGdiplusStartup(const CSetupGdiplusStartup&) = delete;
  CSetupGdiplusStartup& operator=(const CSetupGdiplusStartup&) = delete;

  // Starts GDI+ unless it already runs. A failure is not reported; a later call retries.
  void StartOnce();
  bool started() const { return started_ != 0; }

 private:
  int started_ = 0;
  ULONG_PTR token_ = 0;
};

CSetupGdiplusStartup& ProcessGdiplusStartup();

}  // namespace setup
