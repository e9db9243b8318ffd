#include "app/gdiplus_startup.h"

#include <objidl.h>
// GDI+'s headers use min/max, which NOMINMAX takes away from windows.h.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace setup {

CSetupGdiplusStartup::~CSetupGdiplusStartup() {
  if (started_) Gdiplus::GdiplusShutdown(token_);
}

void CSetupGdiplusStartup::StartOnce() {
  if (started_) return;
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, no suppression
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok) started_ = 1;
}

CSetupGdiplusStartup& ProcessGdiplusStartup() {
  static CSetupGdiplusStartup gdiplus;
  return gdiplus;
}

}  // namespace setup
