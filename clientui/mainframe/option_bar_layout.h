#pragma once
// The tab strip of the main window: one item per browser page, built from the tab item
// skin named by the attribute "xmlopt". Every item carries its page id as its tag, and so
// do its title option "ui_opt_tab", its icon "ui_opt_icon" and its close button
// "ui_opt_close".

#include <UIlib.h>

#include <stddef.h>
#include <stdint.h>

namespace DuiLib {

class COptionBarLayoutUI : public CHorizontalLayoutUI {
 public:
  COptionBarLayoutUI();
  ~COptionBarLayoutUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  // Shares the width less the new-tab button's room among the items, at most 200 each.
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void RemoveAll() override;

  // The new item's index, or -1 when the tab item skin is missing or unusable.
  int AddTab(uint64_t id, int position);
  bool RemoveTabAt(int index);
  // False when no item is at the index; the selection is then what the options show.
  bool SelectTab(int index);
  void SetTabTitle(uint64_t id, LPCTSTR title);
  void SetTabFavicon(uint64_t id, const void* bytes, size_t byte_count);
  int TabIndexOfOption(CControlUI* option) const;
  // A lone tab cannot be closed; its close button shows again once a second tab exists.
  void UpdateCloseButtons();

  int GetSelectedIndex() const { return selected_index_; }

 private:
  // The last item tagged with the id, or null.
  CContainerUI* FindTab(uint64_t id) const;

  int selected_index_;
  CDuiString tab_item_skin_;
};

}  // namespace DuiLib
