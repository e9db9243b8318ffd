#pragma once
// What the library calls back while it opens an archive: progress (ignored) and the
// password, which it asks for only when the archive's headers are encrypted.

#include <string>

#include "payload/sevenzip/ref_count.h"
#include "payload/sevenzip/sevenzip_interfaces.h"

namespace ThirdParty {

class CArchiveOpenCallback final : public IArchiveOpenCallback, public ICryptoGetTextPassword {
 public:
  CArchiveOpenCallback() = default;
  CArchiveOpenCallback(const CArchiveOpenCallback&) = delete;
  CArchiveOpenCallback& operator=(const CArchiveOpenCallback&) = delete;

  void SetPassword(const wchar_t* password);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IArchiveOpenCallback: opening reports no progress.
  HRESULT STDMETHODCALLTYPE SetTotal(const UInt64* files, const UInt64* bytes) override;
  HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* files, const UInt64* bytes) override;

  // ICryptoGetTextPassword: E_ABORT when no password is defined.
  HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) override;

 private:
  ~CArchiveOpenCallback() = default;  // only the last Release deletes

  RefCount refs_;
  bool passwordIsDefined_ = false;
  std::wstring password_;
};

}  // namespace ThirdParty
