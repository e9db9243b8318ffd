#pragma once
// What the library calls back while it writes a new archive from queued files: their
// properties and contents, and (optionally) the password to encrypt with. Sources that
// cannot be opened are left out and remembered, so the caller can fail the write.

#include <string>
#include <vector>

#include "payload/sevenzip/archive_item.h"
#include "payload/sevenzip/ref_count.h"
#include "payload/sevenzip/sevenzip_interfaces.h"

namespace ThirdParty {

struct FailedSource {
  std::wstring path;
  DWORD error = 0;  // the system error of the failed open
};

class CArchiveUpdateCallback final : public IArchiveUpdateCallback2,
                                     public ICryptoGetTextPassword2 {
 public:
  // `items` must outlive the callback. Create the callback on the thread that calls
  // UpdateItems: the library calls back on its worker threads too, and only the owner
  // thread dispatches window messages.
  explicit CArchiveUpdateCallback(const std::vector<setup::ArchiveItem>* items);
  CArchiveUpdateCallback(const CArchiveUpdateCallback&) = delete;
  CArchiveUpdateCallback& operator=(const CArchiveUpdateCallback&) = delete;

  // Encrypts the items' data with `password` (headers too when the writer is told "he").
  void SetPassword(const wchar_t* password);

  // Sources that could not be opened, in the order the library asked for them. Read it
  // once UpdateItems has returned (the library's threads have ended then).
  const std::vector<FailedSource>& failedSources() const { return failed_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IProgress: writing reports no progress.
  HRESULT STDMETHODCALLTYPE SetTotal(UInt64 total) override;
  HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* completed) override;

  // IArchiveUpdateCallback: every item is new.
  HRESULT STDMETHODCALLTYPE GetUpdateItemInfo(UInt32 index, Int32* newData, Int32* newProperties,
                                              UInt32* indexInArchive) override;
  HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) override;
  // S_FALSE leaves an item whose source cannot be opened out of the archive.
  HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialInStream** inStream) override;
  HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) override;

  // IArchiveUpdateCallback2: the archive is never split into volumes.
  HRESULT STDMETHODCALLTYPE GetVolumeSize(UInt32 index, UInt64* size) override;
  HRESULT STDMETHODCALLTYPE GetVolumeStream(UInt32 index,
                                            ISequentialOutStream** volumeStream) override;

  // ICryptoGetTextPassword2
  HRESULT STDMETHODCALLTYPE CryptoGetTextPassword2(Int32* passwordIsDefined,
                                                   BSTR* password) override;

 private:
  ~CArchiveUpdateCallback() = default;  // only the last Release deletes

  RefCount refs_;
  const DWORD ownerThread_;
  const std::vector<setup::ArchiveItem>* items_;
  bool passwordIsDefined_ = false;
  std::wstring password_;
  SRWLOCK failedLock_ = SRWLOCK_INIT;  // GetStream may run on a worker thread
  std::vector<FailedSource> failed_;
};

}  // namespace ThirdParty
