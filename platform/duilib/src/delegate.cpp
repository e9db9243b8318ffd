/*
 * Holds owned copies of callbacks and calls them in order with one pointer argument, stopping at
 * the first that returns false. Adding copies the delegate unless an equal one is already held.
 * Removal deletes the match and leaves a null slot. The null slots are swept out only when no call
 * is running, which m_nCalling counts, so a callback may remove delegates, itself included,
 * mid-call without shifting the indices being walked.
 */
#include "duilib/delegate.h"

#include <algorithm>

namespace DuiLib {

CDelegateBase::~CDelegateBase() = default;

CDelegateBase* CDelegateStatic::Copy() const {
  return new CDelegateStatic(*this);
}

bool CDelegateStatic::Equals(const CDelegateBase& other) const {
  const CDelegateStatic* same = dynamic_cast<const CDelegateStatic*>(&other);
  return same && same->m_pFn == m_pFn;
}

bool CDelegateStatic::Invoke(void* param) {
  return m_pFn(param);
}

CEventSource::CEventSource() : m_nCalling(0) {}

CEventSource::~CEventSource() {
  for (CDelegateBase* d : m_aDelegates) delete d;
}

CEventSource::operator bool() const {
  return std::any_of(m_aDelegates.begin(), m_aDelegates.end(),
                     [](const CDelegateBase* d) { return d != nullptr; });
}

void CEventSource::operator+=(const CDelegateBase& d) {
  for (const CDelegateBase* existing : m_aDelegates) {
    if (existing && existing->Equals(d)) return;
  }
  m_aDelegates.push_back(d.Copy());
}

void CEventSource::operator+=(FnType pFn) {
  (*this) += CDelegateStatic(pFn);
}

void CEventSource::operator-=(const CDelegateBase& d) {
  for (CDelegateBase*& existing : m_aDelegates) {
    if (existing && existing->Equals(d)) {
      delete existing;
      existing = nullptr;
      break;
    }
  }
  // Inside a call the vector must keep its length and order, because operator() walks it by index.
  if (m_nCalling == 0) {
    m_aDelegates.erase(std::remove(m_aDelegates.begin(), m_aDelegates.end(), nullptr),
                       m_aDelegates.end());
  }
}

void CEventSource::operator-=(FnType pFn) {
  (*this) -= CDelegateStatic(pFn);
}

bool CEventSource::operator()(void* param) {
  ++m_nCalling;
  bool result = true;
  // Delegates added during the call are not called this time.
  const size_t count = m_aDelegates.size();
  for (size_t i = 0; i < count && result; ++i) {
    if (m_aDelegates[i]) result = (*m_aDelegates[i])(param);
  }
  // Only the outermost of nested calls compacts, after every level has finished indexing.
  if (--m_nCalling == 0) {
    m_aDelegates.erase(std::remove(m_aDelegates.begin(), m_aDelegates.end(), nullptr),
                       m_aDelegates.end());
  }
  return result;
}

}  // namespace DuiLib
