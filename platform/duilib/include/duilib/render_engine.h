#pragma once
// CRenderEngine: drawing of colours, borders, text (GDI) and images (decoded with GDI+,
// drawn with GDI's AlphaBlend).
//
// Image descriptions, as skins write them in bkimage, normalimage and the like:
//   "a.png"                                 the whole image stretched over the control
//   "file='a.png' source='l,t,r,b'"         that part of the image
//   "... dest='l,t,r,b'"                    into that part of the control
//   "... corner='l,t,r,b'"                  corners kept unscaled, edges stretched
//   "... fade='128'"                        drawn with that opacity (0..255)

#include "duilib/paint_manager.h"

namespace Gdiplus {
class Image;
}

namespace DuiLib {

class UILIB_API CRenderEngine {
 public:
  // Decodes image bytes (PNG, JPEG, BMP, GIF, ICO) with GDI+; null when they do not
  // decode. The caller owns the image and frees it with delete.
  static Gdiplus::Image* GdiplusLoadImage(LPVOID pBuf, size_t dwSize);

  static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
  // A border of nSize pixels inside rc.
  static void DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor);
  // Draws an image description over rcItem, clipped to rcPaint. False when the image
  // cannot be loaded.
  static bool DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem,
                              const RECT& rcPaint, LPCTSTR pStrImage);
  // DrawText's styles (DT_*); the font is one of the manager's font ids.
  static void DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText,
                       DWORD dwTextColor, int iFont, UINT uStyle);
  static SIZE GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont);
};

}  // namespace DuiLib
