#pragma once
// The icon of a tab: the skin's "bkicon" image until the client gives a favicon, then
// the favicon (decoded with GDI+) over the control's own rectangle.

#include <UIlib.h>

#include <stddef.h>

namespace Gdiplus {
class Image;
}

namespace DuiLib {

class CImageUI : public CControlUI {
 public:
  CImageUI();
  ~CImageUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

  // Replaces the favicon; bytes that do not decode leave none.
  void SetFavicon(const void* bytes, size_t byte_count);
  bool HasFavicon() const { return favicon_ != nullptr; }

 private:
  Gdiplus::Image* favicon_;
};

}  // namespace DuiLib
