#pragma once
// What the library calls back while it extracts: one output file per item, written
// below the destination folder, and the items that did not come out whole.

#include <string>

#include "payload/sevenzip/out_file_stream.h"
#include "payload/sevenzip/ref_count.h"
#include "payload/sevenzip/sevenzip_interfaces.h"
#include "win/com_ptr.h"

namespace ThirdParty {

class CArchiveExtractCallback final : public IArchiveExtractCallback,
                                      public ICryptoGetTextPassword {
 public:
  // `destination` gets a trailing backslash when it ends in neither "\" nor "/". The
  // callback must be created on the thread that calls Extract: only there does it
  // dispatch window messages.
  CArchiveExtractCallback(IInArchive* archive, const wchar_t* destination);
  CArchiveExtractCallback(const CArchiveExtractCallback&) = delete;
  CArchiveExtractCallback& operator=(const CArchiveExtractCallback&) = delete;

  void SetPassword(const wchar_t* password);

  // Items that failed: a result other than OK (data or CRC error, wrong password), or a
  // path that would leave the destination (such an item is skipped, not written).
  UInt64 numErrors() const { return numErrors_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IProgress: extraction reports no progress from here.
  HRESULT STDMETHODCALLTYPE SetTotal(UInt64 total) override;
  HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* completed) override;

  // IArchiveExtractCallback
  HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialOutStream** outStream,
                                      Int32 askMode) override;
  HRESULT STDMETHODCALLTYPE PrepareOperation(Int32 askMode) override;
  HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) override;

  // ICryptoGetTextPassword: E_ABORT when no password is defined.
  HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) override;

 private:
  ~CArchiveExtractCallback() = default;  // only the last Release deletes

  HRESULT OpenItem(UInt32 index, ISequentialOutStream** outStream, Int32 askMode);
  // Reads the properties that decide how the item is written.
  HRESULT ReadItemProperties(UInt32 index);

  RefCount refs_;
  const DWORD ownerThread_;
  win::ComPtr<IInArchive> archive_;
  std::wstring destination_;  // ends with a separator
  std::wstring itemPath_;
  std::wstring diskPath_;  // empty while the current item has no place on disk
  bool extractMode_ = false;
  bool attributesKnown_ = false;
  UInt32 attributes_ = 0;
  bool isDir_ = false;
  bool lastWriteTimeKnown_ = false;
  FILETIME lastWriteTime_ = {};
  win::ComPtr<COutFileStream> outStream_;
  UInt64 numErrors_ = 0;
  bool passwordIsDefined_ = false;
  std::wstring password_;
};

}  // namespace ThirdParty
