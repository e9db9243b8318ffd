#include "payload/catalog/uninstall_catalog.h"

#include <cwchar>

#include "payload/combined/file_bytes.h"
#include "util/file_system.h"
#include "util/path_buffer.h"
#include "util/path_text.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

bool CatalogPath(const wchar_t* folder, PathBuffer* path) {
  return folder && path->Assign(folder) && path->Append(kUninstallCatalogName);
}

// Stored text may lack its terminator; readers of the list treat these as strings.
void TerminateTextFields(CatalogRecord* record) {
  record->path[kMaxPathChars - 1] = L'\0';
  record->findData.cFileName[MAX_PATH - 1] = L'\0';
  record->findData.cAlternateFileName[13] = L'\0';
}

}  // namespace

int WriteUninstallCatalog(const wchar_t* folder, const wchar_t* destination) {
  // Relative paths never start with a separator, whether the folder ends with one or not.
  PathBuffer root;
  if (!folder || !root.Assign(folder) || root.empty() || !root.EnsureTrailingSeparator()) return 0;
  ListedFiles files;
  PathBuffer path;
  if (!ListFilesRecursive(root.c_str(), &files, nullptr) || !CatalogPath(destination, &path)) {
    return 0;
  }
  win::ScopedHandle catalog = OpenForWrite(path.c_str(), static_cast<int>(path.length()));
  if (!catalog) return 0;
  for (const ListedFile& file : files) {
    CatalogRecord record = file;
    std::wmemset(record.path, L'\0', kMaxPathChars);
    RelativePart(file.path, root.c_str(), record.path);
    if (!WriteAll(catalog.get(), &record, sizeof(record))) return 0;
  }
  // An older, longer catalog must not leave records behind.
  return ::SetEndOfFile(catalog.get()) ? 1 : 0;
}

int ReadCatalogFile(const wchar_t* path, CatalogRecords* records) {
  if (!records) return 0;
  records->clear();
  if (!path) return 0;
  win::ScopedHandle catalog(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!catalog || !::GetFileSizeEx(catalog.get(), &size)) return 0;
  const std::uint64_t count = static_cast<std::uint64_t>(size.QuadPart) / kCatalogRecordSize;
  for (std::uint64_t i = 0; i < count; ++i) {
    CatalogRecord record;
    if (!ReadExactlyAt(catalog.get(), i * kCatalogRecordSize, &record, sizeof(record))) return 0;
    TerminateTextFields(&record);
    records->push_back(record);
  }
  return 1;
}

int ReadUninstallCatalog(const wchar_t* folder, CatalogRecords* records) {
  if (!records) return 0;
  records->clear();
  PathBuffer path;
  if (!CatalogPath(folder, &path) || !FileExists(path.c_str(), static_cast<int>(path.length())) ||
      !FolderExists(folder, PathLength(folder))) {
    return 0;
  }
  return ReadCatalogFile(path.c_str(), records);
}

}  // namespace setup
