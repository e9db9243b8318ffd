#pragma once
// What the library calls back while it writes a new archive from queued files: their
// properties and contents, and (optionally) the password to encrypt with. Sources that
// cannot be opened are left out and remembered, so the caller can fail the write.

#include <string>
#include <vector>

#include "payload/sevenzip/archive_item.h"
#include "payload/sevenzip/sevenzip_interfaces.h"
#include "win/com_object.h"

namespace ThirdParty {

struct FailedSource {
  std::wstring path;
  DWORD error = 0;  // the system error of the failed open
};

class CArchiveUpdateCallback final
    : public win::ComObject<IArchiveUpdateCallback2, ICryptoGetTextPassword2> {
 public:
  // `items` must outlive the callback. Create the callback on the thread that calls
  // UpdateItems: the library calls back on its worker threads too, and only the owner
  // thread dispatches window messages.
  explicit CArchiveUpdateCallback(const std::vector<setup::ArchiveItem>* items);

  // Encrypts the items' data with `password` (headers too when the writer is told "he").
  void SetPassword(const wchar_t* password);

  // Sources that could not be opened, in the order the library asked for them. Read it
  // once UpdateItems has returned (the library's threads have ended then).
  const std::vector<FailedSource>& failed_sources() const { return failed_; }

  // IUnknown: IArchiveUpdateCallback, which IArchiveUpdateCallback2 extends, is answered
  // too.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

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
  ~CArchiveUpdateCallback() override = default;  // only the last Release deletes

  const DWORD owner_thread_;
  const std::vector<setup::ArchiveItem>* items_;
  bool password_is_defined_ = false;
  std::wstring password_;
  SRWLOCK failed_lock_ = SRWLOCK_INIT;  // GetStream may run on a worker thread
  std::vector<FailedSource> failed_;
};

}  // namespace ThirdParty
