#pragma once
// CStdStringPtrMap: a hashed map from strings to untyped pointers. The map owns its
// keys, never the pointers.

#include "duilib/dui_string.h"

namespace DuiLib {

class UILIB_API CStdStringPtrMap {
 public:
  explicit CStdStringPtrMap(int nSize = 83);
  ~CStdStringPtrMap();
  CStdStringPtrMap(const CStdStringPtrMap&) = delete;
  CStdStringPtrMap& operator=(const CStdStringPtrMap&) = delete;

  LPVOID Find(LPCTSTR key) const;          // null when absent
  bool Insert(LPCTSTR key, LPVOID pData);  // false when the key is present
  LPVOID Set(LPCTSTR key, LPVOID pData);   // inserts or replaces; returns the old value
  bool Remove(LPCTSTR key);
  void RemoveAll();
  int GetSize() const;
  LPCTSTR GetAt(int iIndex) const;  // the key of the iIndex-th entry, or null
  LPCTSTR operator[](int nIndex) const { return GetAt(nIndex); }

 private:
  struct Item;
  Item** FindSlot(LPCTSTR key) const;

  Item** m_aT;
  int m_nBuckets;
  int m_nCount;
};

}  // namespace DuiLib
