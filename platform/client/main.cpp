// Lumeno.exe, the demo client of Wintrel.dll: sets the UI language, shows the library's
// windows through its exported API and logs every delegate call it hears.
//
//   Lumeno.exe [--lang <language id>] [--log <file>] [--exit-after <seconds>]
//              [--show main|tour|msgbox|update|protecteye|flash|small]

#include <wintrel/wintrel.h>

#include <stdint.h>

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>

#include "browser_host.h"
#include "delegate_log.h"
#include "small_windows_demo.h"

namespace {

enum class Show { kMain, kTour, kOneSmallWindow, kEachSmallWindow };

struct Options {
  uint32_t language = 2052;  // Chinese (Simplified)
  std::wstring log_path;
  std::optional<UINT> exit_after_seconds;  // none: run until the user closes the windows
  Show show = Show::kMain;
  SmallWindow small_window = SmallWindow::kMessageBox;  // for Show::kOneSmallWindow
};

constexpr int kExitOk = 0;
constexpr int kExitBadCommandLine = 2;
constexpr char kUsage[] =
    "usage: Lumeno.exe [--lang <language id>] [--log <file>] [--exit-after <seconds>] "
    "[--show main|tour|msgbox|update|protecteye|flash|small]\n";

// A decimal number that fits in 32 bits, nothing else.
bool ParseNumber(const wchar_t* text, uint32_t* number) {
  if (!*text) return false;
  uint64_t value = 0;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c < L'0' || *c > L'9') return false;
    value = value * 10 + (*c - L'0');
    if (value > UINT32_MAX) return false;
  }
  *number = static_cast<uint32_t>(value);
  return true;
}

bool ParseShow(const wchar_t* text, Options* options) {
  static const struct {
    const wchar_t* name;
    Show show;
    SmallWindow small_window;
  } kNames[] = {
      {L"main", Show::kMain, {}},
      {L"tour", Show::kTour, {}},
      {L"msgbox", Show::kOneSmallWindow, SmallWindow::kMessageBox},
      {L"update", Show::kOneSmallWindow, SmallWindow::kUpdate},
      {L"protecteye", Show::kOneSmallWindow, SmallWindow::kProtectEye},
      {L"flash", Show::kOneSmallWindow, SmallWindow::kFlashUpdate},
      {L"small", Show::kEachSmallWindow, {}},
  };
  for (const auto& name : kNames) {
    if (wcscmp(text, name.name) == 0) {
      options->show = name.show;
      options->small_window = name.small_window;
      return true;
    }
  }
  return false;
}

bool ParseCommandLine(int argc, wchar_t** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring option = argv[i];
    if (i + 1 >= argc) return false;  // every option takes a value
    const wchar_t* value = argv[++i];
    uint32_t number = 0;
    if (option == L"--lang" && ParseNumber(value, &number)) {
      options->language = number;
    } else if (option == L"--log" && *value) {
      options->log_path = value;
    } else if (option == L"--exit-after" && ParseNumber(value, &number) &&
               number <= UINT32_MAX / 1000) {
      options->exit_after_seconds = number;
    } else if (option == L"--show" && ParseShow(value, options)) {
    } else {
      return false;
    }
  }
  return true;
}

// A program without a console still has a standard error when its starter gave it one.
void PrintError(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(strlen(text)), &written,
            nullptr);
}

// --exit-after: when the time is up, every window of this thread is asked to close, and
// the demo shows nothing more.
bool g_time_is_up = false;

BOOL CALLBACK AskToClose(HWND window, LPARAM) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

void CALLBACK OnTimeIsUp(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  g_time_is_up = true;
  EnumThreadWindows(GetCurrentThreadId(), AskToClose, 0);
}

// Every window the library shows from now on uses this language. The client sets it
// through the main window's facade, which needs no window for it.
void UseLanguage(HINSTANCE instance, uint32_t language) {
  std::shared_ptr<client_ui::ZorqClientDuiwnd> client = CreateBrowerDuiWnd(instance, nullptr);
  client->SetCurLang(language);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  Options options;
  if (!ParseCommandLine(__argc, __wargv, &options)) {
    PrintError(kUsage);
    return kExitBadCommandLine;
  }
  DelegateLog log(options.log_path);
  UseLanguage(instance, options.language);
  if (options.exit_after_seconds)
    SetTimer(nullptr, 0, *options.exit_after_seconds * 1000, OnTimeIsUp);

  switch (options.show) {
    case Show::kMain:
    case Show::kTour:
      RunBrowserHost(instance, options.language, &log, options.show == Show::kTour, &g_time_is_up);
      break;
    case Show::kOneSmallWindow:
      ShowSmallWindow(options.small_window, instance, options.language, &log, &g_time_is_up);
      break;
    case Show::kEachSmallWindow:
      ShowEachSmallWindow(instance, options.language, &log, &g_time_is_up);
      break;
  }
  return kExitOk;
}
