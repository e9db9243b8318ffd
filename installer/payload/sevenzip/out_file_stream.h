#pragma once
// A file the archive library writes to: an extracted item, or a new archive.

#include "payload/sevenzip/sevenzip_interfaces.h"
#include "win/com_object.h"
#include "win/scoped_handle.h"

namespace ThirdParty {

class COutFileStream final : public win::ComObject<IOutStream> {
 public:
  COutFileStream() = default;

  // Creates the file, or empties an existing one, for writing (shared for reading).
  // False with the thread's last error set on failure.
  bool Create(const wchar_t* path);

  // Sets only the last-write time.
  bool SetLastWriteTime(const FILETIME& time);
  // Closes the file; the error of a failed close (data that could not be flushed).
  HRESULT Close();
  UInt64 bytes_written() const { return bytes_written_; }

  // IUnknown: ISequentialOutStream, which IOutStream extends, is answered too.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

  // IOutStream. Writes go to the file in pieces of at most 4 MiB.
  HRESULT STDMETHODCALLTYPE Write(const void* data, UInt32 size, UInt32* processed) override;
  HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) override;
  HRESULT STDMETHODCALLTYPE SetSize(UInt64 newSize) override;

 private:
  ~COutFileStream() override = default;  // only the last Release deletes

  win::ScopedHandle file_;
  UInt64 bytes_written_ = 0;
};

}  // namespace ThirdParty
