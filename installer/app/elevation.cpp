/*
 * Decides whether the installer must relaunch itself elevated, and starts the relaunch.
 * RelaunchElevatedIfNeeded checks the reported version, the "runas" marker and the token's
 * elevation. JoinArguments then rebuilds the arguments, and RelaunchElevated starts the program
 * again through the runas verb. The version, token and shell calls go through ElevationCallsTable
 * so tests can replace them.
 */
#include "app/elevation.h"

#include <shellapi.h>

#include "app/command_line.h"
#include "setup/plugin_proxies.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

// The longest command line CreateProcess accepts, terminator included.
constexpr size_t kMaxCommandLine = 32767;

const ElevationCalls kPlatformCalls = {
    &::GetVersionExW,
    &::OpenProcessToken,
    &::GetTokenInformation,
    &::ShellExecuteExW,
};

// The structure is zeroed and its size set before every read, because the call reads the size
// field first.
bool ReadVersion(OSVERSIONINFOW* version) {
  *version = {};
  version->dwOSVersionInfoSize = sizeof(*version);
  return ElevationCallsTable()->get_version_ex(version) != FALSE;
}

bool NeedsQuoting(const wchar_t* argument) {
  // An empty argument is quoted as "" so that it survives splitting instead of vanishing.
  if (!*argument) return true;
  for (const wchar_t* p = argument; *p; ++p) {
    if (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\v' || *p == L'"') return true;
  }
  return false;
}

// Quotes by the splitting rules: backslashes are literal unless a quote follows them, so
// those before an embedded quote or before the closing quote are doubled.
void AppendQuoted(const wchar_t* argument, std::wstring* line) {
  *line += L'"';
  size_t backslashes = 0;
  for (const wchar_t* p = argument;; ++p) {
    if (*p == L'\\') {
      ++backslashes;
      continue;
    }
    if (!*p) {
      line->append(backslashes * 2, L'\\');
      break;
    }
    if (*p == L'"') {
      line->append(backslashes * 2 + 1, L'\\');
    } else {
      line->append(backslashes, L'\\');
    }
    *line += *p;
    backslashes = 0;
  }
  *line += L'"';
}

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::wstring();
    // A length equal to the buffer size means the path was cut short, so the buffer doubles and
    // the read is retried.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    // Growth stops at the command-line limit; a longer path could never be started anyway.
    if (path.size() >= kMaxCommandLine) return std::wstring();
    path.resize(path.size() * 2);
  }
}

}  // namespace

win::ReplaceableCalls<ElevationCalls>& ElevationCallsTable() {
  static win::ReplaceableCalls<ElevationCalls> table(&kPlatformCalls);
  return table;
}

bool IsNt6OrLater() {
  OSVERSIONINFOW version;
  return ReadVersion(&version) && version.dwMajorVersion >= 6;
}

bool IsMessageFilterAvailable() {
  OSVERSIONINFOW version;
  return ReadVersion(&version) && version.dwMajorVersion >= 6 && version.dwMinorVersion >= 1;
}

bool IsElevated() {
  HANDLE raw_token = nullptr;
  if (!ElevationCallsTable()->open_process_token(::GetCurrentProcess(), TOKEN_QUERY, &raw_token))
    return false;
  const win::ScopedHandle token(raw_token);
  TOKEN_ELEVATION elevation = {};
  DWORD returned = 0;
  if (!ElevationCallsTable()->get_token_information(token.get(), TokenElevation, &elevation,
                                                    sizeof(elevation), &returned)) {
    return false;
  }
  // The answer counts only when the full structure was returned.
  return returned == sizeof(elevation) && elevation.TokenIsElevated != 0;
}

std::wstring JoinArguments(int argc, const wchar_t* const* argv) {
  std::wstring line;
  for (int i = 1; i < argc; ++i) {
    const wchar_t* argument = argv[i];
    if (i > 1) line += L' ';
    const bool is_switch = argument[0] == L'-' || argument[0] == L'/';
    // A switch without blanks or quotes passes as typed, for example /upgrade. Every other
    // argument is quoted.
    if (is_switch && !NeedsQuoting(argument)) {
      line += argument;
    } else {
      AppendQuoted(argument, &line);
    }
  }
  return line;
}

BOOL RelaunchElevated(const wchar_t* arguments) {
  const std::wstring parameters = std::wstring(L"runas ") + (arguments ? arguments : L"");
  const std::wstring file = ModulePath();
  // The started program's command line is the quoted path, a space and the parameters.
  if (file.empty() || file.size() + 3 + parameters.size() + 1 > kMaxCommandLine) return FALSE;

  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOW;
  const BOOL started = ElevationCallsTable()->shell_execute_ex(&info);
  // Not waited for; the handle is only closed.
  const win::ScopedHandle process(started ? info.hProcess : nullptr);
  return started;
}

bool RelaunchElevatedIfNeeded(int argc, const wchar_t* const* argv) {
  // Before version 6 there is no elevation to ask for, so this instance carries on.
  if (!IsNt6OrLater()) return false;
  CCommandLineInfoEx command_line;
  ReadCommandLine(argc, argv, command_line);
  // The marker means this is already the relaunched instance, so it never relaunches a second
  // time.
  if (command_line.m_bRunas || IsElevated()) return false;
  RelaunchElevated(JoinArguments(argc, argv).c_str());
  return true;
}

void AllowPeerMessages() {
  CUserLibProxy user32;
  // The proxy loads user32 by name; the three messages are allowed one by one.
  user32.ChangeWindowMessageFilter(WM_COPYDATA, MSGFLT_ADD);
  user32.ChangeWindowMessageFilter(28, MSGFLT_ADD);
  user32.ChangeWindowMessageFilter(WM_DROPFILES, MSGFLT_ADD);
}

}  // namespace setup
