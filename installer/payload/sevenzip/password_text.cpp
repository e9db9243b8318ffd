#include "payload/sevenzip/password_text.h"

#include <oleauto.h>

namespace ThirdParty {

HRESULT CopyPasswordOut(bool is_defined, const std::wstring& password, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!is_defined) return E_ABORT;
  *out = ::SysAllocStringLen(password.c_str(), static_cast<UINT>(password.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace ThirdParty
