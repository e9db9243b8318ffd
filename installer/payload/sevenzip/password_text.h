#pragma once
// Handing a password to the library as a system string that the library frees.

#include <string>

#include "payload/sevenzip/sevenzip_interfaces.h"

namespace ThirdParty {

// E_ABORT (which cancels the library's operation) when no password is defined,
// E_OUTOFMEMORY when the string cannot be allocated.
HRESULT CopyPasswordOut(bool is_defined, const std::wstring& password, BSTR* out);

}  // namespace ThirdParty
