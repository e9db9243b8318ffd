// Tabs and their pages, the selection protocol between the tab strip and the page
// layout, the address box and the navigation buttons.
#include <string>

#include "mainframe/blink_browser.h"
#include "mainframe/control_builders.h"
#include "mainframe/main_frame.h"
#include "mainframe/option_bar_layout.h"

namespace client_ui {
namespace {

// Walks page, then container, then the child named wk_brower_ui, then the browser interface,
// returning null at any missing step.
DuiLib::CBlinkBrowserUI* BrowserIn(DuiLib::CControlUI* page) {
  DuiLib::CContainerUI* container =
      page ? static_cast<DuiLib::CContainerUI*>(page->GetInterface(L"Container")) : nullptr;
  DuiLib::CControlUI* browser = container ? container->FindSubControl(L"wk_brower_ui") : nullptr;
  return browser ? static_cast<DuiLib::CBlinkBrowserUI*>(browser->GetInterface(L"WKWebBrower"))
                 : nullptr;
}

std::wstring FromUtf8(const char* text) {
  if (!text || !*text) return std::wstring();
  // With length -1 the count includes the terminating null: "ab" gives 3, and the resize below
  // leaves 2 characters.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

}  // namespace

void MainFrameNubo::CreateBrowserTab(uint64_t id) {
  if (!tab_strip_ || !page_layout_) return;
  const int selected = tab_strip_->GetSelectedIndex();
  // The new tab goes right after the selected one, or at 0 with none: selected 2 gives index 3.
  // The page is inserted at the same index, keeping tab i and page i paired for
  // OnTabOptionSelected.
  const int index = tab_strip_->AddTab(id, selected >= 0 ? selected + 1 : 0);
  // Without a tab the page could never be selected or closed.
  if (index < 0) return;

  BrowserBuilder callback;
  DuiLib::CDialogBuilder builder;
  DuiLib::CControlUI* root = builder.Create(L"browserframe.xml", nullptr, &callback, &m_pm);
  DuiLib::CBlinkBrowserUI* page =
      root ? static_cast<DuiLib::CBlinkBrowserUI*>(root->GetInterface(L"WKWebBrower")) : nullptr;
  if (!page || !page_layout_->AddAt(page, index)) {
    // A page skin without its browser control: the tab goes again rather than stand for
    // a page that does not exist.
    delete root;
    tab_strip_->RemoveTabAt(index);
    return;
  }
  // The id tag is how RemoveBrowserTab, FindBrowserById, CurrentBrowserId and OnPageSize find this
  // page again.
  page->SetTag(static_cast<UINT_PTR>(id));
  page->OnSize += DuiLib::MakeDelegate(this, &MainFrameNubo::OnPageSize);
  tab_strip_->SelectTab(index);
  page_layout_->NeedParentUpdate();
  m_pm.NeedUpdate();
}

void MainFrameNubo::RemoveBrowserTab(uint64_t id) {
  if (!tab_strip_ || !page_layout_) return;
  int selected = tab_strip_->GetSelectedIndex();
  for (int i = tab_strip_->GetCount() - 1; i >= 0; --i) {
    if (static_cast<uint64_t>(tab_strip_->GetItemAt(i)->GetTag()) != id) continue;
    tab_strip_->RemoveTabAt(i);
    // Keeps the selection on the same tab: with 4 tabs and 2 selected, removing 1 leaves 1
    // selected. Removing the selected last tab moves the selection to the new last tab, and an
    // empty strip gives -1.
    if (i < selected) --selected;
    if (selected >= tab_strip_->GetCount()) selected = tab_strip_->GetCount() - 1;
    if (selected < 0) selected = -1;
    break;
  }
  // The page is found by its own tag, independently of the tab's position.
  for (int i = page_layout_->GetCount() - 1; i >= 0; --i) {
    if (static_cast<uint64_t>(page_layout_->GetItemAt(i)->GetTag()) == id) {
      page_layout_->RemoveAt(i);
      break;
    }
  }
  tab_strip_->SelectTab(selected);
  page_layout_->NeedParentUpdate();
  m_pm.NeedUpdate();
}

uint64_t MainFrameNubo::CurrentBrowserId() {
  if (!page_layout_) return kNoBrowserPage;
  // Uses the page layout's selection, not the tab strip's.
  DuiLib::CBlinkBrowserUI* browser = BrowserIn(page_layout_->GetItemAt(page_layout_->GetCurSel()));
  return browser ? static_cast<uint64_t>(browser->GetTag()) : kNoBrowserPage;
}

DuiLib::CBlinkBrowserUI* MainFrameNubo::FindBrowserById(uint64_t id) {
  if (!page_layout_) return nullptr;
  for (int i = 0; i < page_layout_->GetCount(); ++i) {
    DuiLib::CBlinkBrowserUI* browser = BrowserIn(page_layout_->GetItemAt(i));
    if (browser && static_cast<uint64_t>(browser->GetTag()) == id) return browser;
  }
  return nullptr;
}

void MainFrameNubo::OnTabOptionSelected(DuiLib::TNotifyUI& msg) {
  if (!tab_strip_ || !page_layout_) return;
  // The clicked option gives the index, and both the strip and the pages select that same index.
  const int index = tab_strip_->TabIndexOfOption(msg.pSender);
  if (index < 0) return;
  tab_strip_->SelectTab(index);
  page_layout_->SelectItem(index);
}

void MainFrameNubo::OnPageSelected() {
  // Tells the client the id of the page now shown. A page without a browser control reports
  // nothing.
  DuiLib::CBlinkBrowserUI* browser = BrowserIn(page_layout_->GetItemAt(page_layout_->GetCurSel()));
  if (browser && delegate_)
    delegate_->OnBrowserTabSelected(static_cast<uint64_t>(browser->GetTag()));
}

// Reports each resize of a page to the client, with its id and new position.
bool MainFrameNubo::OnPageSize(void* param) {
  const DuiLib::CControlUI* page = static_cast<DuiLib::CControlUI*>(param);
  if (delegate_)
    delegate_->OnBrowserFrameResized(static_cast<uint64_t>(page->GetTag()), page->GetPos());
  return true;
}

bool MainFrameNubo::OnNewTabButtonSize(void* param) {
  DuiLib::CControlUI* button = static_cast<DuiLib::CControlUI*>(param);
  if (!tab_strip_) return true;
  // The new-tab button sits 9 px plus the sum of the tab widths from the left: three 200 px tabs
  // give 609.
  int left = 9;
  for (int i = 0; i < tab_strip_->GetCount(); ++i)
    left += tab_strip_->GetItemAt(i)->GetFixedWidth();
  DuiLib::CControlUI* parent = button->GetParent();
  const int parent_top = parent ? parent->GetPos().top : 0;
  const int parent_height = parent ? parent->GetFixedHeight() : 0;
  // Centres the button vertically in its parent, rounding up: a parent at top 0 with height 36 and
  // a 20 px button gives top 8.
  const int top = parent_top + (parent_height - button->GetFixedHeight() + 1) / 2;
  button->SetPos(RECT{left, top, left + button->GetFixedWidth(), top + button->GetFixedHeight()},
                 false);
  return true;
}

void MainFrameNubo::SetTabTitle(uint64_t id, const char* utf8_title) {
  if (tab_strip_) tab_strip_->SetTabTitle(id, FromUtf8(utf8_title).c_str());
}

void MainFrameNubo::SetTabFavicon(uint64_t id, const void* bytes, size_t byte_count) {
  if (tab_strip_) tab_strip_->SetTabFavicon(id, bytes, byte_count);
}

void MainFrameNubo::SetUrlAddr(const char* url) {
  DuiLib::CDuiString text;
  text = url;
  // An empty url leaves the box unchanged. Otherwise the new text is selected in full.
  if (text.IsEmpty() || !url_box_) return;
  url_box_->SetText(text);
  url_box_->SetSelAll();
}

void MainFrameNubo::CommitUrl() {
  if (!url_box_) return;
  const DuiLib::CDuiString text = url_box_->GetText();
  // Nothing is sent without a client. Otherwise the box's text goes out with the current page's
  // id.
  if (!delegate_) return;
  url_box_->SetText(text);
  delegate_->OnUrlEntered(CurrentBrowserId(), std::wstring(text.GetData(), text.GetLength()));
}

void MainFrameNubo::SetLoading(uint64_t id, bool loading) {
  // An id with no page is ignored, here and in SetLoadError.
  if (DuiLib::CBlinkBrowserUI* browser = FindBrowserById(id)) browser->ShowLoading(loading);
}

void MainFrameNubo::SetLoadError(uint64_t id, bool error) {
  if (DuiLib::CBlinkBrowserUI* browser = FindBrowserById(id)) browser->ShowError(error);
}

void MainFrameNubo::SetNavigatorState(bool can_go_back, bool can_go_forward) {
  if (DuiLib::CControlUI* back = m_pm.FindControl(L"ui_btn_backward"))
    back->SetEnabled(can_go_back);
  if (DuiLib::CControlUI* forward = m_pm.FindControl(L"ui_btn_forward"))
    forward->SetEnabled(can_go_forward);
}

void MainFrameNubo::SetRefreshState(bool enabled) {
  if (DuiLib::CControlUI* refresh = m_pm.FindControl(L"ui_btn_refresh"))
    refresh->SetEnabled(enabled);
}

}  // namespace client_ui
