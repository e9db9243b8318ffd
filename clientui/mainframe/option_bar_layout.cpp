/*
 * Lays out a horizontal strip of tabs. Each tab is built from the skin file named by the xmlopt
 * attribute and tagged with a 64-bit id, and its option, icon and close children carry the same
 * id. AddTab, RemoveTabAt and SelectTab keep selected_index_ in step with the strip's items.
 * SetPos shares the strip's width evenly among the tabs. The owner maps a clicked option back to
 * its tab through TabIndexOfOption, and sets titles and icons by id.
 */
#include "mainframe/option_bar_layout.h"

#include <wchar.h>

#include "mainframe/control_builders.h"
#include "mainframe/image_show.h"

namespace DuiLib {
namespace {

// Room kept at the strip's end for the new-tab button.
constexpr int kNewTabRoom = 37;
// Cap on a tab's width, also used when the strip is too narrow to give each tab at least one
// pixel.
constexpr int kMaxTabWidth = 200;

// item must not be null. The result is null when item is not a container or has no child of that
// name.
CControlUI* ChildOf(CControlUI* item, LPCTSTR name) {
  CContainerUI* container = static_cast<CContainerUI*>(item->GetInterface(_T("Container")));
  return container ? container->FindSubControl(name) : nullptr;
}

COptionUI* TitleOf(CControlUI* item) {
  CControlUI* control = ChildOf(item, _T("ui_opt_tab"));
  return control ? static_cast<COptionUI*>(control->GetInterface(_T("Option"))) : nullptr;
}

}  // namespace

COptionBarLayoutUI::COptionBarLayoutUI() : selected_index_(-1) {}

COptionBarLayoutUI::~COptionBarLayoutUI() = default;

LPCTSTR COptionBarLayoutUI::GetClass() const {
  return _T("OptionBarLayoutUI");
}

LPVOID COptionBarLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (_wcsicmp(pstrName, _T("OptbarLayout")) == 0) return this;
  return CHorizontalLayoutUI::GetInterface(pstrName);
}

void COptionBarLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  if (!m_items.empty()) {
    // Example: a strip 837 px wide with 4 tabs gives (837 - 37) / 4 = 200 each, and with 10 tabs
    // gives 80. A result below 1 or above the cap becomes 200.
    int width = (rc.right - rc.left - kNewTabRoom) / static_cast<int>(m_items.size());
    if (width < 1 || width > kMaxTabWidth) width = kMaxTabWidth;
    for (CControlUI* item : m_items) item->SetFixedWidth(width);
  }
  CHorizontalLayoutUI::SetPos(rc, bNeedInvalidate);
}

void COptionBarLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // xmlopt is only stored here, for later AddTab calls. Every attribute, handled or not, also goes
  // on to the base layout.
  if (_wcsicmp(pstrName, _T("xmlopt")) == 0) {
    tab_item_skin_ = pstrValue;
  } else if (_wcsicmp(pstrName, _T("selectedid")) == 0) {
    SelectTab(static_cast<int>(wcstol(pstrValue, nullptr, 10)));
  }
  CHorizontalLayoutUI::SetAttribute(pstrName, pstrValue);
}

void COptionBarLayoutUI::RemoveAll() {
  selected_index_ = -1;
  CHorizontalLayoutUI::RemoveAll();
  NeedParentUpdate();
}

int COptionBarLayoutUI::AddTab(uint64_t id, int position) {
  // Returns -1 when no skin is set, when the skin's root is not a container, or when AddAt refuses
  // the item. On each failure the built control is deleted.
  if (tab_item_skin_.IsEmpty()) return -1;
  client_ui::OptionTabBuilder callback;
  CDialogBuilder builder;
  CControlUI* root = builder.Create(tab_item_skin_.GetData(), nullptr, &callback, m_pManager);
  CContainerUI* item =
      root ? static_cast<CContainerUI*>(root->GetInterface(_T("Container"))) : nullptr;
  if (!item) {
    delete root;
    return -1;
  }
  item->SetTag(static_cast<UINT_PTR>(id));
  if (!AddAt(item, position)) {
    delete item;
    return -1;
  }
  if (CControlUI* title = item->FindSubControl(_T("ui_opt_tab"))) {
    // The title starts empty until SetTabTitle fills it.
    title->SetText(_T(""));
    title->SetTag(static_cast<UINT_PTR>(id));
  }
  if (CControlUI* icon = item->FindSubControl(_T("ui_opt_icon")))
    icon->SetTag(static_cast<UINT_PTR>(id));
  if (CControlUI* close = item->FindSubControl(_T("ui_opt_close")))
    close->SetTag(static_cast<UINT_PTR>(id));
  UpdateCloseButtons();
  // Returns the index where the item actually landed, which the caller uses for the matching page.
  return GetItemIndex(item);
}

bool COptionBarLayoutUI::RemoveTabAt(int index) {
  CControlUI* item = GetItemAt(index);
  if (!item) return false;
  const bool removed = Remove(item);
  // Removing at or before the selected index clears the selection instead of shifting it, so the
  // caller must call SelectTab again.
  if (selected_index_ >= index) selected_index_ = -1;
  UpdateCloseButtons();
  NeedParentUpdate();
  return removed;
}

// A valid index selects that tab's option. Any other index, such as -1, makes the selection fall
// back to the last tab whose option is still selected, scanning from the end, or to -1. In that
// case the method returns false.
bool COptionBarLayoutUI::SelectTab(int index) {
  selected_index_ = index;
  if (CControlUI* item = GetItemAt(index)) {
    if (COptionUI* title = TitleOf(item)) title->Selected(true);
    NeedParentUpdate();
    return true;
  }
  selected_index_ = -1;
  for (int i = GetCount() - 1; i >= 0; --i) {
    COptionUI* title = TitleOf(m_items[i]);
    if (title && title->IsSelected()) {
      selected_index_ = i;
      break;
    }
  }
  return false;
}

void COptionBarLayoutUI::SetTabTitle(uint64_t id, LPCTSTR title) {
  CContainerUI* item = FindTab(id);
  if (!item) return;
  if (COptionUI* option = TitleOf(item)) option->SetText(title);
}

void COptionBarLayoutUI::SetTabFavicon(uint64_t id, const void* bytes, size_t byte_count) {
  CContainerUI* item = FindTab(id);
  if (!item) return;
  CControlUI* control = item->FindSubControl(_T("ui_opt_icon"));
  CImageUI* icon =
      control ? static_cast<CImageUI*>(control->GetInterface(_T("ImageShow"))) : nullptr;
  if (!icon) return;
  icon->SetVisible(true);
  icon->SetFavicon(bytes, byte_count);
}

int COptionBarLayoutUI::TabIndexOfOption(CControlUI* option) const {
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (ChildOf(m_items[i], _T("ui_opt_tab")) == option) return i;
  }
  return -1;
}

// Only the first tab's close button is changed: it is hidden when that tab is the only one and
// shown otherwise.
void COptionBarLayoutUI::UpdateCloseButtons() {
  CControlUI* first = GetItemAt(0);
  if (!first) return;
  if (CControlUI* close = ChildOf(first, _T("ui_opt_close"))) close->SetVisible(GetCount() != 1);
}

// Matches tabs by their tag, scanning from the end, and returns the item's container interface.
CContainerUI* COptionBarLayoutUI::FindTab(uint64_t id) const {
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (static_cast<uint64_t>(m_items[i]->GetTag()) == id)
      return static_cast<CContainerUI*>(m_items[i]->GetInterface(_T("Container")));
  }
  return nullptr;
}

}  // namespace DuiLib
