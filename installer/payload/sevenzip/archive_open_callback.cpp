/*
 * Keeps the password the library may request while opening, and answers its progress calls with
 * S_OK so that opening continues.
 */
#include "payload/sevenzip/archive_open_callback.h"

#include "payload/sevenzip/password_text.h"

namespace ThirdParty {

void CArchiveOpenCallback::SetPassword(const wchar_t* password) {
  password_is_defined_ = true;
  password_ = password ? password : L"";
}

HRESULT CArchiveOpenCallback::SetTotal(const UInt64*, const UInt64*) {
  return S_OK;
}

HRESULT CArchiveOpenCallback::SetCompleted(const UInt64*, const UInt64*) {
  return S_OK;
}

HRESULT CArchiveOpenCallback::CryptoGetTextPassword(BSTR* password) {
  return CopyPasswordOut(password_is_defined_, password_, password);
}

}  // namespace ThirdParty
