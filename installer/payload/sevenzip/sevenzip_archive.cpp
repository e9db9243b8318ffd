#include "payload/sevenzip/sevenzip_archive.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <utility>

#include "fsprim/decimal_text.h"
#include "fsprim/path_entry.h"
#include "fsprim/prop_value.h"
#include "payload/sevenzip/archive_extract_callback.h"
#include "payload/sevenzip/archive_open_callback.h"
#include "payload/sevenzip/archive_update_callback.h"
#include "payload/sevenzip/in_file_stream.h"
#include "payload/sevenzip/out_file_stream.h"
#include "payload/sevenzip/sevenzip_interfaces.h"
#include "payload/sevenzip/sevenzip_library.h"
#include "payload/sevenzip/system_error.h"
#include "win/com_ptr.h"

namespace setup {
namespace {

using win::ComPtr;

// An archive opened for reading; closed (which lets go of the file) before release.
class OpenedArchive {
 public:
  OpenedArchive() = default;
  OpenedArchive(const OpenedArchive&) = delete;
  OpenedArchive& operator=(const OpenedArchive&) = delete;
  ~OpenedArchive() {
    if (archive_) archive_->Close();
  }

  // S_OK when `path` holds an archive whose signature starts within the search limit.
  HRESULT Open(const wchar_t* path) {
    ComPtr<ThirdParty::IInArchive> archive;
    HRESULT result = CreateSevenZipObject(ThirdParty::kClsid7zFormat, ThirdParty::kIidInArchive,
                                          archive.ReceiveVoid());
    if (FAILED(result)) return result;
    ComPtr<ThirdParty::CInFileStream> stream(new (std::nothrow) ThirdParty::CInFileStream);
    if (!stream) return E_OUTOFMEMORY;
    if (!stream->Open(path)) return ThirdParty::HresultFromLastError();
    ComPtr<ThirdParty::CArchiveOpenCallback> callback(new (std::nothrow)
                                                          ThirdParty::CArchiveOpenCallback);
    if (!callback) return E_OUTOFMEMORY;
    callback->SetPassword(kPayloadPassword);
    const ThirdParty::UInt64 max_start = kMaxSignatureSearch;
    // S_FALSE: no archive found (also what a wrong password on encrypted headers gives).
    result = archive->Open(stream.get(), &max_start, callback.get());
    if (result != S_OK) return FAILED(result) ? result : E_FAIL;
    archive_ = archive;
    return S_OK;
  }

  ThirdParty::IInArchive* get() const { return archive_.get(); }

 private:
  ComPtr<ThirdParty::IInArchive> archive_;
};

// The listing keeps 32 bits: the size goes through its decimal text, and a larger
// value reads back as 0xFFFFFFFF.
std::uint32_t ListingSize(const PROPVARIANT& value) {
  std::uint64_t size = 0;
  if (value.vt == VT_UI8) {
    size = value.uhVal.QuadPart;
  } else if (value.vt == VT_UI4) {
    size = value.ulVal;
  }
  wchar_t text[kDecimalTextCapacity];
  UInt64ToDecimal(size, text);
  return static_cast<std::uint32_t>(std::wcstoul(text, nullptr, 10));
}

struct ItemListing {
  std::wstring path;  // as the archive holds it, however long
  std::uint32_t size = 0;
};

// Every item of the opened archive, in archive order; false when the count is unknown.
bool ReadItemListings(ThirdParty::IInArchive* archive, std::vector<ItemListing>* items) {
  ThirdParty::UInt32 count = 0;
  if (FAILED(archive->GetNumberOfItems(&count))) return false;
  items->reserve(count);
  for (ThirdParty::UInt32 i = 0; i < count; ++i) {
    ItemListing item;
    PropValue value;
    if (SUCCEEDED(archive->GetProperty(i, ThirdParty::kpidSize, &value))) {
      item.size = ListingSize(value);
    }
    value.Clear();
    if (SUCCEEDED(archive->GetProperty(i, ThirdParty::kpidPath, &value)) && value.vt == VT_BSTR &&
        value.bstrVal) {
      item.path.assign(value.bstrVal, ::SysStringLen(value.bstrVal));
    }
    items->push_back(std::move(item));
  }
  return true;
}

}  // namespace

CSevenZipArchive::CSevenZipArchive(const wchar_t* path, const wchar_t* seven_zip_path) {
  const bool archive_fits = path_.Assign(path ? path : L"");
  const bool library_fits = seven_zip_path_.Assign(seven_zip_path ? seven_zip_path : L"");
  paths_fit_ = archive_fits && library_fits;
}

int CSevenZipArchive::AddItem(const wchar_t* source_path, const wchar_t* item_path, int commit) {
  if (!paths_fit_ || !source_path || !item_path) return 1;
  PathEntryInfo info;
  if (!LookupPathEntry(source_path, &info) || info.IsDirectory()) return 1;
  ArchiveItem item;
  item.size = info.size;
  item.creation_time = info.creation_time;
  item.last_access_time = info.last_access_time;
  item.last_write_time = info.last_write_time;
  item.item_path = item_path;
  item.source_path = source_path;
  item.attributes = info.attributes;
  items_.push_back(std::move(item));
  return commit ? CommitItems() : 0;
}

int CSevenZipArchive::CommitItems() {
  if (!paths_fit_ || !LoadSevenZipLibrary(seven_zip_path_.c_str())) return 1;
  ComPtr<ThirdParty::IOutArchive> archive;
  if (FAILED(CreateSevenZipObject(ThirdParty::kClsid7zFormat, ThirdParty::kIidOutArchive,
                                  archive.ReceiveVoid()))) {
    return 1;
  }
  if (encrypt_headers_) {
    ComPtr<ThirdParty::ISetProperties> settings;
    if (FAILED(archive->QueryInterface(ThirdParty::kIidSetProperties, settings.ReceiveVoid()))) {
      return 1;
    }
    const wchar_t* const names[] = {L"he"};
    PropValue on;
    on = true;
    if (FAILED(settings->SetProperties(names, &on, 1))) return 1;
  }
  ComPtr<ThirdParty::COutFileStream> stream(new (std::nothrow) ThirdParty::COutFileStream);
  if (!stream || !stream->Create(path_.c_str())) return 1;
  ComPtr<ThirdParty::CArchiveUpdateCallback> callback(
      new (std::nothrow) ThirdParty::CArchiveUpdateCallback(&items_));
  if (!callback) return 1;
  if (!write_password_.empty()) callback->SetPassword(write_password_.c_str());

  const HRESULT written = archive->UpdateItems(
      stream.get(), static_cast<ThirdParty::UInt32>(items_.size()), callback.get());
  const HRESULT closed = stream->Close();
  return written == S_OK && closed == S_OK && callback->failed_sources().empty() ? 0 : 1;
}

void CSevenZipArchive::SetWritePassword(const wchar_t* password, bool encrypt_headers) {
  write_password_ = password ? password : L"";
  encrypt_headers_ = encrypt_headers;
}

int CSevenZipArchive::ExtractItems(const wchar_t* destination, const std::uint32_t* indices,
                                   std::uint32_t count) {
  if (!paths_fit_ || !destination) return 1;
  if (!::CreateDirectoryW(destination, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return 1;
  }
  // In ascending order, without repeats, the library decodes each solid block once
  // (out of order it starts a block over, and a repeated index is written twice).
  std::vector<std::uint32_t> sorted;
  if (indices) {
    sorted.assign(indices, indices + count);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    count = static_cast<std::uint32_t>(sorted.size());
  } else if (count != kAllItems) {
    count = 0;  // no indices: all items or nothing
  }

  OpenedArchive archive;
  if (archive.Open(path_.c_str()) != S_OK) return 1;
  // The library does not check indices; one past the last item fails the call without
  // keeping the others from coming out.
  bool out_of_range = false;
  if (indices) {
    ThirdParty::UInt32 item_count = 0;
    if (FAILED(archive.get()->GetNumberOfItems(&item_count))) return 1;
    const auto first_outside = std::lower_bound(sorted.begin(), sorted.end(), item_count);
    out_of_range = first_outside != sorted.end();
    sorted.erase(first_outside, sorted.end());
    count = static_cast<std::uint32_t>(sorted.size());
  }
  ComPtr<ThirdParty::CArchiveExtractCallback> callback(
      new (std::nothrow) ThirdParty::CArchiveExtractCallback(archive.get(), destination));
  if (!callback) return 1;
  callback->SetPassword(kPayloadPassword);
  const HRESULT result =
      archive.get()->Extract(indices ? sorted.data() : nullptr, count, 0, callback.get());
  return result == S_OK && callback->num_errors() == 0 && !out_of_range ? 0 : 1;
}

int CSevenZipArchive::ExtractNamed(const wchar_t* destination,
                                   const std::vector<std::wstring>& names) {
  if (!paths_fit_ || !LoadSevenZipLibrary(seven_zip_path_.c_str())) return 1;
  // Names are matched against whole item paths, never against a shortened listing.
  std::vector<ItemListing> items;
  {
    OpenedArchive archive;
    if (archive.Open(path_.c_str()) != S_OK || !ReadItemListings(archive.get(), &items)) {
      items.clear();
    }
  }
  std::vector<std::uint32_t> indices;
  for (const std::wstring& name : names) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (name == items[i].path) indices.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return ExtractItems(destination, indices.data(), static_cast<std::uint32_t>(indices.size()));
}

int CSevenZipArchive::ListItems(std::vector<ArchiveListing>* listings) {
  if (!listings) return 1;
  listings->clear();
  if (!paths_fit_ || !LoadSevenZipLibrary(seven_zip_path_.c_str())) return 1;
  OpenedArchive archive;
  std::vector<ItemListing> items;
  if (archive.Open(path_.c_str()) != S_OK || !ReadItemListings(archive.get(), &items)) return 1;
  listings->reserve(items.size());
  for (const ItemListing& item : items) {
    ArchiveListing listing = {};
    if (item.path.size() >= static_cast<std::size_t>(kMaxPathChars)) {
      listings->clear();
      return 1;
    }
    std::wmemcpy(listing.item_path, item.path.c_str(), item.path.size());
    listing.size = item.size;
    listings->push_back(listing);
  }
  return 0;
}

}  // namespace setup
