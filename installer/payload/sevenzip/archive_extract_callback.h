#pragma once
// What the library calls back while it extracts: one output file per item, written
// below the destination folder, and the items that did not come out whole.

#include <string>

#include "payload/sevenzip/out_file_stream.h"
#include "payload/sevenzip/sevenzip_interfaces.h"
#include "win/com_object.h"
#include "win/com_ptr.h"

namespace ThirdParty {

class CArchiveExtractCallback final
    : public win::ComObject<IArchiveExtractCallback, ICryptoGetTextPassword> {
 public:
  // `destination` gets a trailing backslash when it ends in neither "\" nor "/". The
  // callback must be created on the thread that calls Extract: only there does it
  // dispatch window messages.
  CArchiveExtractCallback(IInArchive* archive, const wchar_t* destination);

  void SetPassword(const wchar_t* password);

  // Items that failed: a result other than OK (data or CRC error, wrong password), or a
  // path that would leave the destination or not fit the installer's path buffers (such
  // an item is skipped, not written).
  UInt64 num_errors() const { return num_errors_; }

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
  ~CArchiveExtractCallback() override = default;  // only the last Release deletes

  HRESULT OpenItem(UInt32 index, ISequentialOutStream** out_stream, Int32 ask_mode);
  // Reads the properties that decide how the item is written.
  HRESULT ReadItemProperties(UInt32 index);

  const DWORD owner_thread_;
  win::ComPtr<IInArchive> archive_;
  std::wstring destination_;  // ends with a separator
  std::wstring item_path_;
  std::wstring disk_path_;  // empty while the current item has no place on disk
  bool extract_mode_ = false;
  bool attributes_known_ = false;
  UInt32 attributes_ = 0;
  bool is_dir_ = false;
  bool last_write_time_known_ = false;
  FILETIME last_write_time_ = {};
  win::ComPtr<COutFileStream> out_stream_;
  UInt64 num_errors_ = 0;
  bool password_is_defined_ = false;
  std::wstring password_;
};

}  // namespace ThirdParty
