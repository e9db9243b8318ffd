/*
 * Reads skin resources by name from disk, from a zip archive or from the instance module, for the
 * process-wide ResourceStore. Read decides the source. Absolute paths go straight to disk. With a
 * zip path set, relative names go to ReadFromZip. Otherwise they are joined to the resource
 * folder, which is itself made absolute against the module's folder. The zip's directory is kept
 * in open_zip_ across reads, and SetZip decides whether its file stays open between them.
 */
#include "resource_store.h"

#include "text_encoding.h"
#include "zip_reader.h"

namespace DuiLib {
namespace {

bool IsAbsolutePath(const std::wstring& path) {
  // Absolute means a drive-letter path such as "C:..." or a UNC path beginning with two
  // backslashes.
  return (path.size() >= 2 && path[1] == L':') ||
         (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\');
}

}  // namespace

ResourceStore& ResourceStore::Instance() {
  static ResourceStore store;
  return store;
}

ResourceStore::ResourceStore() = default;
ResourceStore::~ResourceStore() = default;

std::wstring ResourceStore::InstancePath() const {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(instance_, path, MAX_PATH);
  // A length of MAX_PATH means the name was truncated. It is then dropped, and the result is an
  // empty string.
  std::wstring folder(path, length < MAX_PATH ? length : 0);
  const size_t slash = folder.find_last_of(L"\\/");
  // Keeps the trailing separator. Example: "C:\app\x.exe" gives "C:\app\".
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

void ResourceStore::SetZip(const std::wstring& path, bool keep_open, const std::wstring& password) {
  // The directory read from a zip outlives settings that name the same zip again.
  if (path != zip_path_) open_zip_.reset();
  zip_path_ = path;
  zip_password_ = WideToUtf8(password);
  keep_zip_open_ = keep_open;
  // Turning keep_open off closes the file at once but keeps the directory.
  if (open_zip_ && !keep_zip_open_) open_zip_->CloseFile();
}

bool ResourceStore::Read(const std::wstring& name, std::vector<uint8_t>* data,
                         std::wstring* error) {
  data->clear();
  if (name.empty()) {
    *error = L"no resource name";
    return false;
  }
  if (IsAbsolutePath(name)) {
    if (ReadWholeFile(name, data)) return true;
    *error = L"cannot read " + name;
    return false;
  }
  if (!zip_path_.empty()) return ReadFromZip(name, data, error);
  std::wstring base = folder_;
  if (!IsAbsolutePath(base)) base = InstancePath() + base;
  // Example: module in "C:\app\" with folder "skin" and name "a.png" reads "C:\app\skin\a.png".
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
  const std::wstring path = base + name;
  if (ReadWholeFile(path, data)) return true;
  *error = L"cannot read " + path;
  return false;
}

bool ResourceStore::ReadFromZip(const std::wstring& name, std::vector<uint8_t>* data,
                                std::wstring* error) {
  // The directory is read once; without keep_zip_open_ the file is opened for each
  // read only, and read again when it has been replaced meanwhile.
  ZipStatus status = ZipStatus::kOk;
  if (!open_zip_) {
    open_zip_ = ZipArchive::Open(zip_path_, &status);
  } else if (!open_zip_->IsFileOpen()) {
    status = open_zip_->Reopen(zip_path_);
  }
  // A failed open or reopen drops the archive, so the next read starts from scratch.
  if (status != ZipStatus::kOk) {
    open_zip_.reset();
    *error = zip_path_ + L": " + ZipStatusText(status);
    return false;
  }
  std::wstring entry = name;
  // A relative folder becomes a '/'-joined prefix of the entry name, while an absolute folder is
  // ignored inside the zip. Example: folder "skin" with name "a.png" gives entry "skin/a.png".
  if (!folder_.empty() && !IsAbsolutePath(folder_)) {
    entry = folder_;
    if (entry.back() != L'\\' && entry.back() != L'/') entry += L'/';
    entry += name;
  }
  status = open_zip_->Read(entry, zip_password_, data);
  // Closed after every read unless the file is to stay open, whether the read succeeded or not.
  if (!keep_zip_open_) open_zip_->CloseFile();
  if (status == ZipStatus::kOk) return true;
  *error = entry + L" in " + zip_path_ + L": " + ZipStatusText(status);
  return false;
}

bool ResourceStore::ReadModuleResource(const wchar_t* name, const wchar_t* type,
                                       std::vector<uint8_t>* data, std::wstring* error) {
  data->clear();
  HRSRC resource = ::FindResourceW(instance_, name, type);
  HGLOBAL loaded = resource ? ::LoadResource(instance_, resource) : nullptr;
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) {
    *error = L"no such resource in the instance module";
    return false;
  }
  const uint8_t* begin = static_cast<const uint8_t*>(bytes);
  // The resource's bytes are copied, so data does not depend on the module staying loaded.
  data->assign(begin, begin + ::SizeofResource(instance_, resource));
  return true;
}

}  // namespace DuiLib
