/*
 * Serves the 7-Zip library while it writes a new archive from the items vector, which is indexed
 * by the library's item numbers. GetUpdateItemInfo marks every item as new, and GetProperty
 * reports each item's metadata. GetStream opens each source file. It records sources it cannot
 * open under a lock, since it may run on worker threads, and leaves them out of the archive. The
 * password, when set, is handed over through CryptoGetTextPassword2.
 */
#include "payload/sevenzip/archive_update_callback.h"

#include <new>

#include "fsprim/prop_value.h"
#include "payload/sevenzip/in_file_stream.h"
#include "payload/sevenzip/password_text.h"
#include "util/message_pump.h"
#include "win/com_ptr.h"

namespace ThirdParty {

CArchiveUpdateCallback::CArchiveUpdateCallback(const std::vector<setup::ArchiveItem>* items)
    : owner_thread_(::GetCurrentThreadId()), items_(items) {}

void CArchiveUpdateCallback::SetPassword(const wchar_t* password) {
  password_is_defined_ = true;
  password_ = password ? password : L"";
}

// ComObject is given only IArchiveUpdateCallback2, so a request for the base interface is looked
// up under that IID.
HRESULT CArchiveUpdateCallback::QueryInterface(REFIID iid, void** object) {
  return ComObject::QueryInterface(
      iid == kIidArchiveUpdateCallback ? kIidArchiveUpdateCallback2 : iid, object);
}

HRESULT CArchiveUpdateCallback::SetTotal(UInt64) {
  return S_OK;
}

HRESULT CArchiveUpdateCallback::SetCompleted(const UInt64*) {
  return S_OK;
}

// An index of all ones together with new data and properties means no item of an existing archive
// is reused.
HRESULT CArchiveUpdateCallback::GetUpdateItemInfo(UInt32, Int32* newData, Int32* newProperties,
                                                  UInt32* indexInArchive) {
  if (newData) *newData = 1;
  if (newProperties) *newProperties = 1;
  if (indexInArchive) *indexInArchive = 0xFFFFFFFF;
  return S_OK;
}

// The value is built in a PropValue and detached into the caller's variant. IDs not listed leave
// it empty, and failed string copies become E_OUTOFMEMORY.
HRESULT CArchiveUpdateCallback::GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) {
  if (!value) return E_POINTER;
  if (index >= items_->size()) return E_INVALIDARG;
  const setup::ArchiveItem& item = (*items_)[index];
  try {
    setup::PropValue property;
    switch (propId) {
      case kpidIsAnti:
        property = false;
        break;
      case kpidPath:
      case kpidName:
        property = item.item_path.c_str();
        break;
      case kpidIsDir:
        property = (item.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        break;
      case kpidSize:
        property = item.size;  // the writer takes 64-bit sizes only
        break;
      case kpidAttrib:
        property = item.attributes;
        break;
      case kpidCTime:
        property = item.creation_time;
        break;
      case kpidATime:
        property = item.last_access_time;
        break;
      case kpidMTime:
        property = item.last_write_time;
        break;
      default:
        break;  // empty
    }
    property.Detach(value);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CArchiveUpdateCallback::GetStream(UInt32 index, ISequentialInStream** inStream) {
  if (!inStream) return E_POINTER;
  *inStream = nullptr;
  if (index >= items_->size()) return E_INVALIDARG;
  if (::GetCurrentThreadId() == owner_thread_) setup::PumpMessages();
  const setup::ArchiveItem& item = (*items_)[index];
  // Directories get S_OK with a null stream: they have no data to read.
  if (item.attributes & FILE_ATTRIBUTE_DIRECTORY) return S_OK;

  win::ComPtr<CInFileStream> stream(new (std::nothrow) CInFileStream);
  if (!stream) return E_OUTOFMEMORY;
  if (!stream->Open(item.source_path.c_str())) {
    // The error is read right after the failed open, before the lock or push_back can change it.
    const DWORD error = ::GetLastError();
    HRESULT result = S_FALSE;
    ::AcquireSRWLockExclusive(&failed_lock_);
    try {
      failed_.push_back(FailedSource{item.source_path, error});
    } catch (const std::bad_alloc&) {
      result = E_OUTOFMEMORY;
    }
    ::ReleaseSRWLockExclusive(&failed_lock_);
    return result;
  }
  *inStream = stream.Detach();
  return S_OK;
}

HRESULT CArchiveUpdateCallback::SetOperationResult(Int32) {
  return S_OK;
}

HRESULT CArchiveUpdateCallback::GetVolumeSize(UInt32, UInt64*) {
  return S_FALSE;
}

HRESULT CArchiveUpdateCallback::GetVolumeStream(UInt32, ISequentialOutStream** volumeStream) {
  if (volumeStream) *volumeStream = nullptr;
  return E_NOTIMPL;
}

// Always hands out a password string, which is empty when none was set, and reports separately
// whether one is defined.
HRESULT CArchiveUpdateCallback::CryptoGetTextPassword2(Int32* passwordIsDefined, BSTR* password) {
  if (!passwordIsDefined) return E_POINTER;
  *passwordIsDefined = password_is_defined_ ? 1 : 0;
  return CopyPasswordOut(true, password_, password);
}

}  // namespace ThirdParty
