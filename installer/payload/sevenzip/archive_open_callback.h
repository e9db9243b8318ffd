#pragma once
// What the library calls back while it opens an archive: progress (ignored) and the
// password, which it asks for only when the archive's headers are encrypted.

#include <string>

#include "payload/sevenzip/sevenzip_interfaces.h"
#include "win/com_object.h"

namespace ThirdParty {

class CArchiveOpenCallback final
    : public win::ComObject<IArchiveOpenCallback, ICryptoGetTextPassword> {
 public:
  CArchiveOpenCallback() = default;

  void SetPassword(const wchar_t* password);

  // IArchiveOpenCallback: opening reports no progress.
  HRESULT STDMETHODCALLTYPE SetTotal(const UInt64* files, const UInt64* bytes) override;
  HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* files, const UInt64* bytes) override;

  // ICryptoGetTextPassword: E_ABORT when no password is defined.
  HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) override;

 private:
  ~CArchiveOpenCallback() override = default;  // only the last Release deletes

  bool password_is_defined_ = false;
  std::wstring password_;
};

}  // namespace ThirdParty
