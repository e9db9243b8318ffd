/*
 * Serves the 7-Zip library during extraction, one item at a time. GetStream runs OpenItem, which
 * resets the per-item state and reads the item's path. For an item being extracted it also reads
 * the attributes, the directory flag and the write time. It refuses paths that leave the
 * destination or are too long, creates parent folders, removes any existing file and opens an
 * output stream. SetOperationResult then uses that state together with the mode recorded by
 * PrepareOperation. It closes the stream, stamps the time and attributes, and counts failed items.
 */
#include "payload/sevenzip/archive_extract_callback.h"

#include <new>

#include "fsprim/dir_chain.h"
#include "fsprim/force_delete.h"
#include "fsprim/path_entry.h"
#include "fsprim/path_roots.h"
#include "fsprim/prop_value.h"
#include "payload/sevenzip/item_path.h"
#include "payload/sevenzip/password_text.h"
#include "util/message_pump.h"
#include "util/path_length.h"

namespace ThirdParty {
namespace {

// The name an item without a path is written under.
constexpr wchar_t kUnnamedItem[] = L"[Content]";

// Archives made on Unix carry the POSIX mode in the high 16 bits, flagged by 0x8000.
constexpr UInt32 kUnixModeFlag = 0x8000;

}  // namespace

// Disk paths below are built by plain concatenation. "C:\out" plus "a.txt" would give
// "C:\outa.txt", hence the added separator.
CArchiveExtractCallback::CArchiveExtractCallback(IInArchive* archive, const wchar_t* destination)
    : owner_thread_(::GetCurrentThreadId()), archive_(archive), destination_(destination) {
  if (destination_.empty() || !setup::IsPathSeparator(destination_.back())) destination_ += L'\\';
}

// A null password still counts as defined (as empty), unlike never calling this, where the
// password request is refused.
void CArchiveExtractCallback::SetPassword(const wchar_t* password) {
  password_is_defined_ = true;
  password_ = password ? password : L"";
}

HRESULT CArchiveExtractCallback::SetTotal(UInt64) {
  return S_OK;
}

HRESULT CArchiveExtractCallback::SetCompleted(const UInt64*) {
  return S_OK;
}

// The out pointer is cleared first, so every failing path leaves it null. Allocation failures in
// string work become E_OUTOFMEMORY instead of an exception crossing into the library.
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

HRESULT CArchiveExtractCallback::OpenItem(UInt32 index, ISequentialOutStream** out_stream,
                                          Int32 ask_mode) {
  // The library may call from other threads; only calls on the creating thread dispatch window
  // messages between items.
  if (::GetCurrentThreadId() == owner_thread_) setup::PumpMessages();
  // Resets all per-item state, so a skipped item cannot inherit the previous item's stream or
  // path. An empty disk_path_ also keeps SetOperationResult from setting attributes.
  out_stream_.Reset();
  disk_path_.clear();
  attributes_known_ = false;
  is_dir_ = false;
  last_write_time_known_ = false;

  setup::PropValue path;
  HRESULT result = archive_->GetProperty(index, kpidPath, &path);
  if (FAILED(result)) return result;
  // An item with no or empty path gets a fixed name; a path of any other type fails the whole
  // extraction.
  if (path.vt == VT_EMPTY || (path.vt == VT_BSTR && ::SysStringLen(path.bstrVal) == 0)) {
    item_path_ = kUnnamedItem;
  } else if (path.vt == VT_BSTR) {
    item_path_.assign(path.bstrVal, ::SysStringLen(path.bstrVal));
  } else {
    return E_FAIL;
  }
  // For test or skip modes only the path is needed; returning no stream means nothing is written.
  if (ask_mode != kAskExtract) return S_OK;

  result = ReadItemProperties(index);
  if (FAILED(result)) return result;
  if (!setup::IsContainedItemPath(item_path_.c_str()) ||
      destination_.size() + item_path_.size() >= static_cast<std::size_t>(setup::kMaxPathChars)) {
    // Skipped: given no stream, the library passes over the item's data. A path too long
    // for the installer's buffers could be neither copied nor removed afterwards.
    ++num_errors_;
    return S_OK;
  }

  // Both separators are accepted, so "res\lang\x.dll" first creates destination\res\lang.
  const std::size_t last_separator = item_path_.find_last_of(L"\\/");
  if (last_separator != std::wstring::npos) {
    setup::MakeDirChain((destination_ + item_path_.substr(0, last_separator)).c_str());
  }
  disk_path_ = destination_ + item_path_;
  // A directory item gets no stream, but disk_path_ stays set so its attributes can still be
  // applied.
  if (is_dir_) {
    setup::MakeDirChain(disk_path_.c_str());
    return S_OK;
  }

  // Replace whatever is there, read-only files included.
  setup::PathEntryInfo existing;
  // If an existing file cannot be deleted, the whole extraction aborts rather than writing over
  // it.
  if (setup::LookupPathEntry(disk_path_.c_str(), &existing) &&
      !setup::ForceDeleteFile(disk_path_.c_str())) {
    return E_ABORT;
  }
  win::ComPtr<COutFileStream> stream(new (std::nothrow) COutFileStream);
  if (!stream) return E_OUTOFMEMORY;
  if (!stream->Create(disk_path_.c_str())) return E_ABORT;
  // The callback keeps its own reference, so SetOperationResult can stamp and close the file; the
  // detached reference goes to the library.
  out_stream_ = stream;
  *out_stream = stream.Detach();
  return S_OK;
}

// Each property may be absent (VT_EMPTY, left as unknown or not a directory) or of its exact type.
// Any other type fails with E_FAIL. Clear frees the previous value before the variant is reused.
HRESULT CArchiveExtractCallback::ReadItemProperties(UInt32 index) {
  setup::PropValue value;
  HRESULT result = archive_->GetProperty(index, kpidAttrib, &value);
  if (FAILED(result)) return result;
  if (value.vt == VT_UI4) {
    attributes_known_ = true;
    attributes_ = value.ulVal;
  } else if (value.vt != VT_EMPTY) {
    return E_FAIL;
  }

  value.Clear();
  result = archive_->GetProperty(index, kpidIsDir, &value);
  if (FAILED(result)) return result;
  if (value.vt == VT_BOOL) {
    is_dir_ = value.boolVal != VARIANT_FALSE;
  } else if (value.vt != VT_EMPTY) {
    return E_FAIL;
  }

  value.Clear();
  result = archive_->GetProperty(index, kpidMTime, &value);
  if (FAILED(result)) return result;
  if (value.vt == VT_FILETIME) {
    last_write_time_known_ = true;
    last_write_time_ = value.filetime;
  } else if (value.vt != VT_EMPTY) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CArchiveExtractCallback::PrepareOperation(Int32 askMode) {
  extract_mode_ = askMode == kAskExtract;
  return S_OK;
}

HRESULT CArchiveExtractCallback::SetOperationResult(Int32 result) {
  // A damaged item is counted; what was written of it stays in place.
  if (result != kOpResultOk) ++num_errors_;
  if (out_stream_) {
    // The time is set before Close, while the file handle is still open.
    if (last_write_time_known_) out_stream_->SetLastWriteTime(last_write_time_);
    const HRESULT closed = out_stream_->Close();
    out_stream_.Reset();
    if (FAILED(closed)) return closed;
  }
  if (extract_mode_ && attributes_known_ && !disk_path_.empty()) {
    // Unix-made items keep only the low 15 bits: 0x81A48020 has the flag set and becomes 0x0020.
    const UInt32 attributes =
        (attributes_ & kUnixModeFlag) ? (attributes_ & (kUnixModeFlag - 1)) : attributes_;
    ::SetFileAttributesW(disk_path_.c_str(), attributes);
  }
  return S_OK;
}

HRESULT CArchiveExtractCallback::CryptoGetTextPassword(BSTR* password) {
  return CopyPasswordOut(password_is_defined_, password_, password);
}

}  // namespace ThirdParty
