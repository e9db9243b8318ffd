#pragma once
// A file the archive library reads from: the archive being opened, or a source file
// being added to a new archive.

#include "payload/sevenzip/sevenzip_interfaces.h"
#include "win/com_object.h"
#include "win/scoped_handle.h"

namespace ThirdParty {

class CInFileStream final
    : public win::ComObject<IInStream, IStreamGetSize, IStreamGetProps, IStreamGetProps2> {
 public:
  CInFileStream() = default;

  // Opens an existing file for reading, sharing it for reading. False with the thread's
  // last error set when it cannot be opened.
  bool Open(const wchar_t* path);

  // IUnknown: ISequentialInStream, which IInStream extends, is answered too.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

  // IInStream. Reads are capped at 4 MiB per call.
  HRESULT STDMETHODCALLTYPE Read(void* data, UInt32 size, UInt32* processed) override;
  HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) override;

  // IStreamGetSize, IStreamGetProps, IStreamGetProps2
  HRESULT STDMETHODCALLTYPE GetSize(UInt64* size) override;
  HRESULT STDMETHODCALLTYPE GetProps(UInt64* size, FILETIME* creation_time,
                                     FILETIME* last_access_time, FILETIME* last_write_time,
                                     UInt32* attributes) override;
  HRESULT STDMETHODCALLTYPE GetProps2(StreamFileProps* props) override;

 private:
  ~CInFileStream() override = default;  // only the last Release deletes

  win::ScopedHandle file_;
};

}  // namespace ThirdParty
