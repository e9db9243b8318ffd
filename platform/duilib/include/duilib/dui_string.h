#pragma once
// CDuiString: the framework's wide string. All of its storage is managed inside the DLL.

#include "duilib/export.h"

namespace DuiLib {

class UILIB_API CDuiString {
 public:
  CDuiString();
  CDuiString(const CDuiString& other);
  CDuiString(CDuiString&& other) noexcept;
  CDuiString(LPCTSTR text, int length = -1);  // NOLINT: implicit, like a string literal
  ~CDuiString();

  CDuiString& operator=(const CDuiString& other);
  CDuiString& operator=(CDuiString&& other) noexcept;
  CDuiString& operator=(LPCTSTR text);
  // Narrow text is taken as UTF-8; null assigns the empty string.
  CDuiString& operator=(LPCSTR text);

  CDuiString& operator+=(const CDuiString& other);
  CDuiString& operator+=(LPCTSTR text);
  CDuiString& operator+=(TCHAR ch);
  CDuiString operator+(const CDuiString& other) const;
  CDuiString operator+(LPCTSTR text) const;

  bool operator==(LPCTSTR text) const;
  bool operator!=(LPCTSTR text) const;
  bool operator<(LPCTSTR text) const;
  TCHAR operator[](int index) const;  // 0 past the end

  operator LPCTSTR() const { return GetData(); }  // NOLINT: a string converts to its text
  LPCTSTR GetData() const;
  int GetLength() const { return m_nLength; }
  bool IsEmpty() const { return m_nLength == 0; }
  void Empty();

  void Assign(LPCTSTR text, int length = -1);
  void Append(LPCTSTR text);
  int Compare(LPCTSTR text) const;
  int CompareNoCase(LPCTSTR text) const;
  void MakeUpper();
  void MakeLower();

  CDuiString Left(int length) const;
  CDuiString Mid(int pos, int length = -1) const;
  CDuiString Right(int length) const;
  int Find(TCHAR ch, int pos = 0) const;      // -1 when absent
  int Find(LPCTSTR text, int pos = 0) const;  // -1 when absent
  int ReverseFind(TCHAR ch) const;            // -1 when absent
  int Replace(LPCTSTR from, LPCTSTR to);      // number of replacements

  // printf-style formatting into this string; returns the new length.
  int Format(LPCTSTR format, ...);

 private:
  void Reserve(int length);

  friend bool operator==(LPCTSTR text, const CDuiString& str) { return str == text; }
  friend bool operator!=(LPCTSTR text, const CDuiString& str) { return str != text; }

  LPTSTR m_pstr;  // null while empty and never allocated
  int m_nLength;
  int m_nCapacity;
};

}  // namespace DuiLib
