// CPaintManagerUI: fonts, colours, images and default attributes, each looked up in the
// parent manager's when this one has none (a menu uses its owner's).

#include "attribute_parsing.h"
#include "paint_manager_impl.h"

namespace DuiLib {

void CPaintManagerUI::UseParentResource(CPaintManagerUI* pParent) {
  // A manager given itself as parent gets no parent instead.
  m_pImpl->parent_resource_ = pParent == this ? nullptr : pParent;
}
CPaintManagerUI* CPaintManagerUI::GetParentResource() const {
  return m_pImpl->parent_resource_;
}

DWORD CPaintManagerUI::GetDefaultFontColor() const {
  return m_pImpl->default_font_color_;
}
void CPaintManagerUI::SetDefaultFontColor(DWORD dwColor) {
  m_pImpl->default_font_color_ = dwColor;
}
DWORD CPaintManagerUI::GetDefaultDisabledColor() const {
  return m_pImpl->default_disabled_color_;
}
void CPaintManagerUI::SetDefaultDisabledColor(DWORD dwColor) {
  m_pImpl->default_disabled_color_ = dwColor;
}

HFONT CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline,
                               bool bItalic, bool bDefault) {
  return m_pImpl->fonts_.Add(id, pStrFontName, nSize, bBold, bUnderline, bItalic, bDefault);
}

HFONT CPaintManagerUI::GetFont(int id) const {
  // First this manager and then each parent up the chain is searched for the id; only when none
  // has it does the second walk take the first default font along the chain, and last this
  // manager's own fallback.
  for (const CPaintManagerUI* pm = this; pm; pm = pm->m_pImpl->parent_resource_) {
    if (HFONT font = pm->m_pImpl->fonts_.Find(id)) return font;
  }
  for (const CPaintManagerUI* pm = this; pm; pm = pm->m_pImpl->parent_resource_) {
    if (HFONT font = pm->m_pImpl->fonts_.default_font()) return font;
  }
  return m_pImpl->fonts_.Fallback();
}

const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR bitmap) {
  // With a parent, images come from the parent's chain alone and this manager's own cache is never
  // used.
  if (m_pImpl->parent_resource_) return m_pImpl->parent_resource_->GetImage(bitmap);
  return m_pImpl->images_.Get(bitmap);
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR pStrControlName,
                                              LPCTSTR pStrControlAttrList) {
  // Names are lower-cased, so "Button" and "button" share one entry; a later call replaces the
  // list, and a null list is stored as empty.
  m_pImpl->default_attributes_[LowerCase(pStrControlName)] =
      pStrControlAttrList ? pStrControlAttrList : L"";
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR pStrControlName) const {
  const std::wstring key = LowerCase(pStrControlName);
  for (const CPaintManagerUI* pm = this; pm; pm = pm->m_pImpl->parent_resource_) {
    const auto found = pm->m_pImpl->default_attributes_.find(key);
    // Points into the map's string, which stays valid until that entry is replaced or the manager
    // is destroyed.
    if (found != pm->m_pImpl->default_attributes_.end()) return found->second.c_str();
  }
  // Null when no manager along the chain has a list for the name.
  return nullptr;
}

}  // namespace DuiLib
