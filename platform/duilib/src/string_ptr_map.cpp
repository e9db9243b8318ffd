/*
 * A string-keyed hash map of untyped pointers, with a fixed bucket count and chained items.
 * FindSlot returns the address of the link that holds a key, or the empty link where it would go.
 * Insert, Set and Remove all edit the chain through that link. The map owns its items and key
 * copies, but never the data pointers.
 */
#include "duilib/string_ptr_map.h"

namespace DuiLib {

struct CStdStringPtrMap::Item {
  CDuiString key;
  LPVOID data;
  Item* next;
};

namespace {

unsigned int HashKey(LPCTSTR key) {
  unsigned int hash = 2166136261u;  // FNV-1a over the UTF-16 units
  for (; *key; ++key) hash = (hash ^ static_cast<unsigned int>(*key)) * 16777619u;
  return hash;
}

}  // namespace

CStdStringPtrMap::CStdStringPtrMap(int nSize)
    : m_aT(nullptr), m_nBuckets(nSize < 1 ? 1 : nSize), m_nCount(0) {
  m_aT = new Item*[m_nBuckets]();
}

CStdStringPtrMap::~CStdStringPtrMap() {
  RemoveAll();
  delete[] m_aT;
}

CStdStringPtrMap::Item** CStdStringPtrMap::FindSlot(LPCTSTR key) const {
  Item** slot = &m_aT[HashKey(key) % m_nBuckets];
  while (*slot && (*slot)->key != key) slot = &(*slot)->next;
  return slot;
}

LPVOID CStdStringPtrMap::Find(LPCTSTR key) const {
  if (!key) return nullptr;
  Item* item = *FindSlot(key);
  return item ? item->data : nullptr;
}

bool CStdStringPtrMap::Insert(LPCTSTR key, LPVOID pData) {
  if (!key) return false;
  Item** slot = FindSlot(key);
  // Insert never replaces an existing key. Set does.
  if (*slot) return false;
  *slot = new Item{CDuiString(key), pData, nullptr};
  ++m_nCount;
  return true;
}

LPVOID CStdStringPtrMap::Set(LPCTSTR key, LPVOID pData) {
  if (!key) return nullptr;
  Item** slot = FindSlot(key);
  if (!*slot) {
    *slot = new Item{CDuiString(key), pData, nullptr};
    ++m_nCount;
    return nullptr;
  }
  // The replaced pointer is returned to the caller and not freed.
  LPVOID old = (*slot)->data;
  (*slot)->data = pData;
  return old;
}

bool CStdStringPtrMap::Remove(LPCTSTR key) {
  if (!key) return false;
  Item** slot = FindSlot(key);
  Item* item = *slot;
  if (!item) return false;
  *slot = item->next;
  delete item;
  --m_nCount;
  return true;
}

void CStdStringPtrMap::RemoveAll() {
  for (int i = 0; i < m_nBuckets; ++i) {
    // Frees only the items. The stored data pointers are left to their owners.
    while (Item* item = m_aT[i]) {
      m_aT[i] = item->next;
      delete item;
    }
  }
  m_nCount = 0;
}

int CStdStringPtrMap::GetSize() const {
  return m_nCount;
}

LPCTSTR CStdStringPtrMap::GetAt(int iIndex) const {
  if (iIndex < 0) return nullptr;
  for (int i = 0; i < m_nBuckets; ++i) {
    for (Item* item = m_aT[i]; item; item = item->next) {
      // Indexes in bucket-then-chain order, not insertion order. Each call walks from the start.
      if (iIndex-- == 0) return item->key.GetData();
    }
  }
  return nullptr;
}

}  // namespace DuiLib
