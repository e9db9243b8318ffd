#include "payload/sevenzip/archive_extract_callback.h"

#include <new>

#include "fsprim/dir_chain.h"
#include "fsprim/force_delete.h"
#include "fsprim/path_entry.h"
#include "fsprim/prop_value.h"
#include "payload/sevenzip/item_path.h"
#include "payload/sevenzip/password_text.h"
#include "util/message_pump.h"

namespace ThirdParty {
namespace {

// The name an item without a path is written under.
constexpr wchar_t kUnnamedItem[] = L"[Content]";

// Archives made on Unix carry the POSIX mode in the high 16 bits, flagged by 0x8000.
constexpr UInt32 kUnixModeFlag = 0x8000;

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

}  // namespace

CArchiveExtractCallback::CArchiveExtractCallback(IInArchive* archive, const wchar_t* destination)
    : ownerThread_(::GetCurrentThreadId()), archive_(archive), destination_(destination) {
  if (destination_.empty() || !IsSeparator(destination_.back())) destination_ += L'\\';
}

void CArchiveExtractCallback::SetPassword(const wchar_t* password) {
  passwordIsDefined_ = true;
  password_ = password ? password : L"";
}

HRESULT CArchiveExtractCallback::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == kIidArchiveExtractCallback) {
    *object = static_cast<IArchiveExtractCallback*>(this);
  } else if (iid == kIidCryptoGetTextPassword) {
    *object = static_cast<ICryptoGetTextPassword*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG CArchiveExtractCallback::AddRef() {
  return refs_.Increment();
}

ULONG CArchiveExtractCallback::Release() {
  const ULONG left = refs_.Decrement();
  if (left == 0) delete this;
  return left;
}

HRESULT CArchiveExtractCallback::SetTotal(UInt64) {
  return S_OK;
}

HRESULT CArchiveExtractCallback::SetCompleted(const UInt64*) {
  return S_OK;
}

HRESULT CArchiveExtractCallback::GetStream(UInt32 index, ISequentialOutStream** outStream,
                                           Int32 askMode) {
  if (!outStream) return E_POINTER;
  *outStream = nullptr;
  try {
    return OpenItem(index, outStream, askMode);
  } catch (const std::bad_alloc&) {  // property strings and paths included
    return E_OUTOFMEMORY;
  }
}

HRESULT CArchiveExtractCallback::OpenItem(UInt32 index, ISequentialOutStream** outStream,
                                          Int32 askMode) {
  if (::GetCurrentThreadId() == ownerThread_) setup::PumpMessages();
  outStream_.Reset();
  diskPath_.clear();
  attributesKnown_ = false;
  isDir_ = false;
  lastWriteTimeKnown_ = false;

  setup::PropValue path;
  HRESULT result = archive_->GetProperty(index, kpidPath, &path);
  if (FAILED(result)) return result;
  if (path.vt == VT_EMPTY || (path.vt == VT_BSTR && ::SysStringLen(path.bstrVal) == 0)) {
    itemPath_ = kUnnamedItem;
  } else if (path.vt == VT_BSTR) {
    itemPath_.assign(path.bstrVal, ::SysStringLen(path.bstrVal));
  } else {
    return E_FAIL;
  }
  if (askMode != kAskExtract) return S_OK;

  result = ReadItemProperties(index);
  if (FAILED(result)) return result;
  if (!setup::IsContainedItemPath(itemPath_.c_str())) {
    // Skipped: given no stream, the library passes over the item's data.
    ++numErrors_;
    return S_OK;
  }

  const std::size_t lastSeparator = itemPath_.find_last_of(L"\\/");
  if (lastSeparator != std::wstring::npos) {
    setup::MakeDirChain((destination_ + itemPath_.substr(0, lastSeparator)).c_str());
  }
  diskPath_ = destination_ + itemPath_;
  if (isDir_) {
    setup::MakeDirChain(diskPath_.c_str());
    return S_OK;
  }

  // Replace whatever is there, read-only files included.
  setup::PathEntryInfo existing;
  if (setup::LookupPathEntry(diskPath_.c_str(), &existing) &&
      !setup::ForceDeleteFile(diskPath_.c_str())) {
    return E_ABORT;
  }
  win::ComPtr<COutFileStream> stream(new (std::nothrow) COutFileStream);
  if (!stream) return E_OUTOFMEMORY;
  if (!stream->Create(diskPath_.c_str())) return E_ABORT;
  outStream_ = stream;
  *outStream = stream.Detach();
  return S_OK;
}

HRESULT CArchiveExtractCallback::ReadItemProperties(UInt32 index) {
  setup::PropValue value;
  HRESULT result = archive_->GetProperty(index, kpidAttrib, &value);
  if (FAILED(result)) return result;
  if (value.vt == VT_UI4) {
    attributesKnown_ = true;
    attributes_ = value.ulVal;
  } else if (value.vt != VT_EMPTY) {
    return E_FAIL;
  }

  value.Clear();
  result = archive_->GetProperty(index, kpidIsDir, &value);
  if (FAILED(result)) return result;
  if (value.vt == VT_BOOL) {
    isDir_ = value.boolVal != VARIANT_FALSE;
  } else if (value.vt != VT_EMPTY) {
    return E_FAIL;
  }

  value.Clear();
  result = archive_->GetProperty(index, kpidMTime, &value);
  if (FAILED(result)) return result;
  if (value.vt == VT_FILETIME) {
    lastWriteTimeKnown_ = true;
    lastWriteTime_ = value.filetime;
  } else if (value.vt != VT_EMPTY) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CArchiveExtractCallback::PrepareOperation(Int32 askMode) {
  extractMode_ = askMode == kAskExtract;
  return S_OK;
}

HRESULT CArchiveExtractCallback::SetOperationResult(Int32 result) {
  // A damaged item is counted; what was written of it stays in place.
  if (result != kOpResultOk) ++numErrors_;
  if (outStream_) {
    if (lastWriteTimeKnown_) outStream_->SetLastWriteTime(lastWriteTime_);
    const HRESULT closed = outStream_->Close();
    outStream_.Reset();
    if (FAILED(closed)) return closed;
  }
  if (extractMode_ && attributesKnown_ && !diskPath_.empty()) {
    const UInt32 attributes =
        (attributes_ & kUnixModeFlag) ? (attributes_ & (kUnixModeFlag - 1)) : attributes_;
    ::SetFileAttributesW(diskPath_.c_str(), attributes);
  }
  return S_OK;
}

HRESULT CArchiveExtractCallback::CryptoGetTextPassword(BSTR* password) {
  return CopyPasswordOut(passwordIsDefined_, password_, password);
}

}  // namespace ThirdParty
