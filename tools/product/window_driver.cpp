// Drives and watches the windows of the product from outside, for the product job: waits
// for a wizard page, presses its buttons, and waits for a program's windows so that a
// screenshot shows them painted. Every wait is bounded.
//
//   window_driver page TITLE TEXT      a shown window TITLE shows a control whose text
//                                      begins with TEXT
//   window_driver click TITLE TEXT     a shown control whose text is TEXT is clicked
//   window_driver uncheck TITLE TEXT   a shown check box whose text is TEXT is cleared
//   window_driver windows EXE COUNT    the program EXE (file name) shows COUNT top-level
//                                      windows or more; prints their titles and places
//   window_driver modal EXE -          the program EXE shows a modal window: an owned
//                                      top-level window whose owner is disabled
// Exit code: 0 done, 1 not seen within the bound, 2 wrong command line.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "win/scoped_handle.h"

namespace {

constexpr DWORD kBoundMs = 120000;
constexpr DWORD kPollMs = 20;
constexpr UINT kAnswerBoundMs = 10000;

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  // Asked with a bound: a window that hangs must not hang the driver.
  DWORD_PTR copied = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, kAnswerBoundMs, &copied)) {
    return L"";
  }
  return text;
}

struct ControlSearch {
  std::wstring text;
  bool whole;  // the whole text, else its beginning
  HWND found = nullptr;
};

BOOL CALLBACK FindControl(HWND child, LPARAM context) {
  auto* search = reinterpret_cast<ControlSearch*>(context);
  if (!::IsWindowVisible(child)) return TRUE;
  const std::wstring text = TextOf(child);
  if (search->whole ? text == search->text
                    : text.compare(0, search->text.size(), search->text) == 0) {
    search->found = child;
    return FALSE;
  }
  return TRUE;
}

// A shown control of a shown top-level window `title` whose text is `text` (`whole`) or
// begins with it.
HWND ShownControl(const std::wstring& title, const std::wstring& text, bool whole) {
  HWND top = nullptr;
  while ((top = ::FindWindowExW(nullptr, top, nullptr, title.c_str())) != nullptr) {
    if (!::IsWindowVisible(top)) continue;
    ControlSearch search{text, whole};
    ::EnumChildWindows(top, FindControl, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
  }
  return nullptr;
}

// Paints what is pending now, so that the display shows the window as it is.
void PaintNow(HWND window) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Polls `seen` until it holds or the bound passes.
template <typename Probe>
bool WaitUntil(Probe seen) {
  const DWORD start = ::GetTickCount();
  while (!seen()) {
    if (::GetTickCount() - start > kBoundMs) return false;
    ::Sleep(kPollMs);
  }
  return true;
}

std::wstring ImageName(DWORD process_id) {
  const win::ScopedHandle process(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return L"";
  wchar_t path[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  if (!::QueryFullProcessImageNameW(process.get(), 0, path, &length)) return L"";
  const wchar_t* name = std::wcsrchr(path, L'\\');
  return name ? name + 1 : path;
}

struct ProgramWindows {
  std::wstring exe;
  bool modal_only;  // only windows shown modally over another
  std::vector<HWND> shown;
};

bool IsShownModally(HWND window) {
  const HWND owner = ::GetWindow(window, GW_OWNER);
  return owner && !::IsWindowEnabled(owner);
}

BOOL CALLBACK CollectShown(HWND window, LPARAM context) {
  auto* windows = reinterpret_cast<ProgramWindows*>(context);
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(window, &process_id);
  if (::IsWindowVisible(window) && (!windows->modal_only || IsShownModally(window)) &&
      _wcsicmp(ImageName(process_id).c_str(), windows->exe.c_str()) == 0) {
    windows->shown.push_back(window);
  }
  return TRUE;
}

int WaitForProgramWindows(const std::wstring& exe, size_t count, bool modal_only) {
  ProgramWindows windows{exe, modal_only, {}};
  const bool seen = WaitUntil([&] {
    windows.shown.clear();
    ::EnumWindows(CollectShown, reinterpret_cast<LPARAM>(&windows));
    return windows.shown.size() >= count;
  });
  if (!seen) return 1;
  for (HWND window : windows.shown) {
    PaintNow(window);
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    std::printf("%ls  (%ld,%ld)-(%ld,%ld)\n", TextOf(window).c_str(), rect.left, rect.top,
                rect.right, rect.bottom);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(
        stderr,
        "usage: window_driver page|click|uncheck TITLE TEXT | windows EXE COUNT | modal EXE -\n");
    return 2;
  }
  const std::wstring command = argv[1];
  if (command == L"windows") {
    const int count = _wtoi(argv[3]);
    return count > 0 ? WaitForProgramWindows(argv[2], static_cast<size_t>(count), false) : 2;
  }
  if (command == L"modal") return WaitForProgramWindows(argv[2], 1, true);
  if (command != L"page" && command != L"click" && command != L"uncheck") return 2;
  const std::wstring title = argv[2];
  const std::wstring text = argv[3];
  HWND control = nullptr;
  if (!WaitUntil(
          [&] { return (control = ShownControl(title, text, command != L"page")) != nullptr; })) {
    std::fprintf(stderr, "window_driver: no shown \"%ls\" control in \"%ls\"\n", text.c_str(),
                 title.c_str());
    return 1;
  }
  DWORD_PTR result = 0;
  if (command == L"page") {
    PaintNow(::GetAncestor(control, GA_ROOT));
  } else if (command == L"click") {
    ::SendMessageTimeoutW(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kAnswerBoundMs, &result);
  } else {
    ::SendMessageTimeoutW(control, BM_SETCHECK, BST_UNCHECKED, 0, SMTO_ABORTIFHUNG, kAnswerBoundMs,
                          &result);
  }
  return 0;
}
