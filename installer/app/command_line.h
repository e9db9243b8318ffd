#pragma once
// The installer's switches and the reader that feeds them to a CCommandLineInfo.

#include <afxwin.h>

namespace setup {

// Run modes selected by the switches.
inline constexpr int kSetupModeNormal = -1;  // no switch, or a lone "-" or "/"
inline constexpr int kSetupModeSelf = 1;     // "self": end after the single-instance step
inline constexpr int kSetupModeSilent = 2;   // "slient", "s": a normal installation
inline constexpr int kSetupModeKill = 3;     // "kill", "k": end after the single-instance step
inline constexpr int kSetupModeUpgrade = 4;  // "upgrade": installation of setup type 2

class CCommandLineInfoEx : public CCommandLineInfo {
 public:
  // Switch words are compared case-sensitively in the thread's ANSI code page; an unknown
  // word changes nothing and the last recognised switch wins. A plain argument "runas"
  // (exact case) sets the marker of an elevated relaunch; other plain arguments are
  // ignored.
  void ParseParam(const wchar_t* pszParam, BOOL bFlag, BOOL bLast) override;

  int m_nSetupMode = kSetupModeNormal;
  bool m_bRunas = false;
};

// Walks argv[1..argc-1]: an argument whose first character is '-' or '/' is a switch and
// is passed without that character.
void ReadCommandLine(int argc, const wchar_t* const* argv, CCommandLineInfo& info);

// The process's wide argument vector, split by the system's rules.
class ProcessArguments {
 public:
  ProcessArguments();
  ~ProcessArguments();
  ProcessArguments(const ProcessArguments&) = delete;
  ProcessArguments& operator=(const ProcessArguments&) = delete;

  int count() const { return count_; }
  const wchar_t* const* values() const { return values_; }

 private:
  int count_ = 0;
  wchar_t** values_ = nullptr;
};

}  // namespace setup
