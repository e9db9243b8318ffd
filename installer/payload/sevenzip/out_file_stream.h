#pragma once
// A file the archive library writes to: an extracted item, or a new archive.

#include "payload/sevenzip/ref_count.h"
#include "payload/sevenzip/sevenzip_interfaces.h"
#include "win/scoped_handle.h"

namespace ThirdParty {

class COutFileStream final : public IOutStream {
 public:
  COutFileStream() = default;
  COutFileStream(const COutFileStream&) = delete;
  COutFileStream& operator=(const COutFileStream&) = delete;

  // Creates the file, or empties an existing one, for writing (shared for reading).
  // False with the thread's last error set on failure.
  bool Create(const wchar_t* path);

  // Sets only the last-write time.
  bool SetLastWriteTime(const FILETIME& time);
  // Closes the file; the error of a failed close (data that could not be flushed).
  HRESULT Close();
  UInt64 bytesWritten() const { return bytesWritten_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IOutStream. Writes go to the file in pieces of at most 4 MiB.
  HRESULT STDMETHODCALLTYPE Write(const void* data, UInt32 size, UInt32* processed) override;
  HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) override;
  HRESULT STDMETHODCALLTYPE SetSize(UInt64 newSize) override;

 private:
  ~COutFileStream() = default;  // only the last Release deletes

  RefCount refs_;
  win::ScopedHandle file_;
  UInt64 bytesWritten_ = 0;
};

}  // namespace ThirdParty
