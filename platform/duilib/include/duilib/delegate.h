#pragma once
// Event sources of controls (OnEvent, OnNotify, OnSize...) and the delegates that
// listen to them. A delegate wraps an object and a member function `bool F(void*)`, or
// a plain function of that shape:
//
//   button->OnEvent += MakeDelegate(this, &CMyWindow::OnButtonEvent);

#include <vector>

#include "duilib/export.h"

namespace DuiLib {

class UILIB_API CDelegateBase {
 public:
  explicit CDelegateBase(void* pObject) : m_pObject(pObject) {}
  virtual ~CDelegateBase();
  virtual CDelegateBase* Copy() const = 0;
  virtual bool Equals(const CDelegateBase& other) const = 0;
  bool operator()(void* param) { return Invoke(param); }
  void* GetTarget() const { return m_pObject; }

 protected:
  virtual bool Invoke(void* param) = 0;

 private:
  void* m_pObject;
};

class UILIB_API CDelegateStatic : public CDelegateBase {
 public:
  typedef bool (*Fn)(void*);
  explicit CDelegateStatic(Fn pFn) : CDelegateBase(nullptr), m_pFn(pFn) {}
  CDelegateBase* Copy() const override;
  bool Equals(const CDelegateBase& other) const override;

 protected:
  bool Invoke(void* param) override;

 private:
  Fn m_pFn;
};

template <class O, class T>
class CDelegate : public CDelegateBase {
 public:
  typedef bool (T::*Fn)(void*);
  CDelegate(O* pObject, Fn pFn) : CDelegateBase(pObject), m_pFn(pFn) {}
  CDelegateBase* Copy() const override { return new CDelegate(*this); }
  bool Equals(const CDelegateBase& other) const override {
    const CDelegate* same = dynamic_cast<const CDelegate*>(&other);
    return same && same->GetTarget() == GetTarget() && same->m_pFn == m_pFn;
  }

 protected:
  bool Invoke(void* param) override { return (static_cast<O*>(GetTarget())->*m_pFn)(param); }

 private:
  Fn m_pFn;
};

template <class O, class T>
CDelegate<O, T> MakeDelegate(O* pObject, bool (T::*pFn)(void*)) {
  return CDelegate<O, T>(pObject, pFn);
}

inline CDelegateStatic MakeDelegate(bool (*pFn)(void*)) {
  return CDelegateStatic(pFn);
}

// Calls its delegates in the order they were added. A delegate that answers false stops
// the call and makes it answer false. Delegates may add or remove delegates, themselves
// included, while they are being called.
class UILIB_API CEventSource {
 public:
  typedef bool (*FnType)(void*);

  CEventSource();
  ~CEventSource();
  CEventSource(const CEventSource&) = delete;
  CEventSource& operator=(const CEventSource&) = delete;

  explicit operator bool() const;  // true when any delegate is attached
  void operator+=(const CDelegateBase& d);
  void operator+=(FnType pFn);
  void operator-=(const CDelegateBase& d);
  void operator-=(FnType pFn);
  bool operator()(void* param);

 private:
  std::vector<CDelegateBase*> m_aDelegates;  // null slots are removals during a call
  int m_nCalling;
};

}  // namespace DuiLib
