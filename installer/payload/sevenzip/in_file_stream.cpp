/*
 * Gives the library read-only access to one source file through the in-stream interfaces. Open
 * must succeed before the other calls, which all use its handle. Read, Seek, GetSize and the two
 * property queries map system failures to HRESULTs from the last error.
 */
#include "payload/sevenzip/in_file_stream.h"

#include "payload/sevenzip/system_error.h"

namespace ThirdParty {
namespace {

// 4u << 20 is 4 MiB, the most bytes one Read passes to ReadFile.
constexpr UInt32 kMaxChunk = 4u << 20;

}  // namespace

// The file must already exist; other processes may still read it but not write it while it is
// open.
bool CInFileStream::Open(const wchar_t* path) {
  file_.reset(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  return file_.valid();
}

HRESULT CInFileStream::QueryInterface(REFIID iid, void** object) {
  return ComObject::QueryInterface(iid == kIidSequentialInStream ? kIidInStream : iid, object);
}

// A request for 10 MiB reads at most 4 MiB, so callers must loop on processed. A successful read
// of 0 bytes marks the end of the file.
HRESULT CInFileStream::Read(void* data, UInt32 size, UInt32* processed) {
  if (processed) *processed = 0;
  DWORD read = 0;
  const BOOL ok =
      ::ReadFile(file_.get(), data, size < kMaxChunk ? size : kMaxChunk, &read, nullptr);
  if (processed) *processed = read;
  return ok ? S_OK : HresultFromLastError();
}

HRESULT CInFileStream::Seek(Int64 offset, UInt32 origin, UInt64* newPosition) {
  // Origins 0, 1 and 2 are FILE_BEGIN, FILE_CURRENT and FILE_END, which are passed straight to
  // SetFilePointerEx.
  if (origin > FILE_END) return STG_E_INVALIDFUNCTION;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  if (!::SetFilePointerEx(file_.get(), distance, &position, origin)) return HresultFromLastError();
  if (newPosition) *newPosition = static_cast<UInt64>(position.QuadPart);
  return S_OK;
}

HRESULT CInFileStream::GetSize(UInt64* size) {
  if (!size) return E_POINTER;
  LARGE_INTEGER file_size;
  if (!::GetFileSizeEx(file_.get(), &file_size)) return HresultFromLastError();
  *size = static_cast<UInt64>(file_size.QuadPart);
  return S_OK;
}

// Null outputs are skipped. The size joins the two halves: high 1 and low 5 give 4294967301.
HRESULT CInFileStream::GetProps(UInt64* size, FILETIME* creation_time, FILETIME* last_access_time,
                                FILETIME* last_write_time, UInt32* attributes) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file_.get(), &info)) return HresultFromLastError();
  if (size) *size = (static_cast<UInt64>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (creation_time) *creation_time = info.ftCreationTime;
  if (last_access_time) *last_access_time = info.ftLastAccessTime;
  if (last_write_time) *last_write_time = info.ftLastWriteTime;
  if (attributes) *attributes = info.dwFileAttributes;
  return S_OK;
}

HRESULT CInFileStream::GetProps2(StreamFileProps* props) {
  if (!props) return E_POINTER;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file_.get(), &info)) return HresultFromLastError();
  props->size = (static_cast<UInt64>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  props->volume_id = info.dwVolumeSerialNumber;
  // The 64-bit file index fills the low half; the high half is for 128-bit file ids.
  props->file_id_low = (static_cast<UInt64>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  props->file_id_high = 0;
  props->num_links = info.nNumberOfLinks;
  props->attributes = info.dwFileAttributes;
  props->creation_time = info.ftCreationTime;
  props->last_access_time = info.ftLastAccessTime;
  props->last_write_time = info.ftLastWriteTime;
  return S_OK;
}

}  // namespace ThirdParty
