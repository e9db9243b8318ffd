#include "payload/sevenzip/archive_open_callback.h"

#include "payload/sevenzip/password_text.h"

namespace ThirdParty {

void CArchiveOpenCallback::SetPassword(const wchar_t* password) {
  passwordIsDefined_ = true;
  password_ = password ? password : L"";
}

HRESULT CArchiveOpenCallback::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == kIidArchiveOpenCallback) {
    *object = static_cast<IArchiveOpenCallback*>(this);
  } else if (iid == kIidCryptoGetTextPassword) {
    *object = static_cast<ICryptoGetTextPassword*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG CArchiveOpenCallback::AddRef() {
  return refs_.Increment();
}

ULONG CArchiveOpenCallback::Release() {
  const ULONG left = refs_.Decrement();
  if (left == 0) delete this;
  return left;
}

HRESULT CArchiveOpenCallback::SetTotal(const UInt64*, const UInt64*) {
  return S_OK;
}

HRESULT CArchiveOpenCallback::SetCompleted(const UInt64*, const UInt64*) {
  return S_OK;
}

HRESULT CArchiveOpenCallback::CryptoGetTextPassword(BSTR* password) {
  return CopyPasswordOut(passwordIsDefined_, password_, password);
}

}  // namespace ThirdParty
