/*
 * Finds top-level windows by exact, case-sensitive window text and sends or posts a message to
 * each. FindTitledWindows runs EnumWindows with a Search record passed through the LPARAM, and the
 * callback collects every handle whose text matches. SendToTitledWindows works from that finished
 * list.
 */
#include "app/titled_windows.h"

#include <cwchar>
#include <vector>

namespace setup {
namespace {

struct Search {
  const wchar_t* title;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTitled(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  wchar_t text[512] = {};
  ::GetWindowTextW(hwnd, text, 512);
  if (std::wcscmp(text, search->title) == 0) search->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> FindTitledWindows(const wchar_t* title) {
  Search search{title, {}};
  ::EnumWindows(CollectTitled, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void SendToTitledWindows(const wchar_t* title, UINT message, WPARAM wParam, LPARAM lParam,
                         bool send, HWND parent_filter) {
  if (!title || !*title) return;
  // Collect first: a receiver may create or destroy windows while it is being sent to.
  for (HWND hwnd : FindTitledWindows(title)) {
    // A handle in the list may already be gone, destroyed by an earlier receiver.
    if (!::IsWindow(hwnd)) continue;
    if (parent_filter && ::GetParent(hwnd) != parent_filter) continue;
    if (send) {
      ::SendMessageW(hwnd, message, wParam, lParam);
    } else {
      ::PostMessageW(hwnd, message, wParam, lParam);
    }
  }
}

}  // namespace setup
