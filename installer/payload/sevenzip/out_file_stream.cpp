#include "payload/sevenzip/out_file_stream.h"

#include "payload/sevenzip/system_error.h"

namespace ThirdParty {
namespace {

constexpr UInt32 kMaxChunk = 4u << 20;

}  // namespace

bool COutFileStream::Create(const wchar_t* path) {
  file_.reset(::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  return file_.valid();
}

bool COutFileStream::SetLastWriteTime(const FILETIME& time) {
  return ::SetFileTime(file_.get(), nullptr, nullptr, &time) != FALSE;
}

HRESULT COutFileStream::Close() {
  const HANDLE file = file_.release();
  if (file && file != INVALID_HANDLE_VALUE && !::CloseHandle(file)) return HresultFromLastError();
  return S_OK;
}

HRESULT COutFileStream::QueryInterface(REFIID iid, void** object) {
  return ComObject::QueryInterface(iid == kIidSequentialOutStream ? kIidOutStream : iid, object);
}

HRESULT COutFileStream::Write(const void* data, UInt32 size, UInt32* processed) {
  const auto* bytes = static_cast<const BYTE*>(data);
  UInt32 done = 0;
  HRESULT result = S_OK;
  while (done < size) {
    const UInt32 remaining = size - done;
    DWORD written = 0;
    if (!::WriteFile(file_.get(), bytes + done, remaining < kMaxChunk ? remaining : kMaxChunk,
                     &written, nullptr)) {
      result = HresultFromLastError();
      break;
    }
    if (written == 0) break;
    done += written;
  }
  bytes_written_ += done;
  if (processed) *processed = done;
  return result;
}

HRESULT COutFileStream::Seek(Int64 offset, UInt32 origin, UInt64* newPosition) {
  if (origin > FILE_END) return STG_E_INVALIDFUNCTION;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  if (!::SetFilePointerEx(file_.get(), distance, &position, origin)) return HresultFromLastError();
  if (newPosition) *newPosition = static_cast<UInt64>(position.QuadPart);
  return S_OK;
}

HRESULT COutFileStream::SetSize(UInt64 newSize) {
  const LARGE_INTEGER zero = {};
  LARGE_INTEGER previous;
  if (!::SetFilePointerEx(file_.get(), zero, &previous, FILE_CURRENT))
    return HresultFromLastError();
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(newSize);
  if (!::SetFilePointerEx(file_.get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file_.get())) {
    const HRESULT result = HresultFromLastError();
    ::SetFilePointerEx(file_.get(), previous, nullptr, FILE_BEGIN);
    return result;
  }
  if (!::SetFilePointerEx(file_.get(), previous, nullptr, FILE_BEGIN))
    return HresultFromLastError();
  return S_OK;
}

}  // namespace ThirdParty
