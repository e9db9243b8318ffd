/*
 * Writes and reads the uninstall catalog, a file of fixed-size listing records with relative
 * paths. Writing lists the folder recursively and stores each record with its path made relative
 * to the root, then cuts the file to the written length. Reading opens the file, derives the
 * record count from its size, and reads record by record. Each record gets its text fields
 * terminated, then is handed either to a caller's visitor or into a list reserved whole up front.
 */
#include "payload/catalog/uninstall_catalog.h"

#include <cwchar>
#include <new>

#include "payload/combined/file_bytes.h"
#include "util/file_system.h"
#include "util/path_buffer.h"
#include "util/path_text.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

// Joins the folder and the catalog name; fails on a null folder or when either step fails.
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
  // With the trailing separator ensured, "C:\app" and "C:\app\" both give "Lumeno.exe" rather than
  // "\Lumeno.exe".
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
    // Zeroing first leaves the field zero-filled behind the relative text, which RelativePart
    // writes into it.
    std::wmemset(record.path, L'\0', kMaxPathChars);
    RelativePart(file.path, root.c_str(), record.path);
    if (!WriteAll(catalog.get(), &record, sizeof(record))) return 0;
  }
  // An older, longer catalog must not leave records behind.
  return ::SetEndOfFile(catalog.get()) ? 1 : 0;
}

namespace {

win::ScopedHandle OpenCatalog(const wchar_t* path, std::uint64_t* count) {
  win::ScopedHandle catalog;
  LARGE_INTEGER size;
  if (!path) return catalog;
  catalog.reset(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!catalog || !::GetFileSizeEx(catalog.get(), &size)) return win::ScopedHandle();
  *count = static_cast<std::uint64_t>(size.QuadPart) / kCatalogRecordSize;
  return catalog;
}

bool VisitRecords(HANDLE catalog, std::uint64_t count, const CatalogRecordVisitor& visit) {
  for (std::uint64_t i = 0; i < count; ++i) {
    CatalogRecord record;
    if (!ReadExactlyAt(catalog, i * kCatalogRecordSize, &record, sizeof(record))) return false;
    TerminateTextFields(&record);
    if (!visit(record)) return false;
  }
  return true;
}

}  // namespace

int ForEachCatalogRecord(const wchar_t* path, const CatalogRecordVisitor& visit) {
  std::uint64_t count = 0;
  win::ScopedHandle catalog = OpenCatalog(path, &count);
  return catalog && visit && VisitRecords(catalog.get(), count, visit) ? 1 : 0;
}

int ReadCatalogFile(const wchar_t* path, CatalogRecords* records) {
  if (!records) return 0;
  records->clear();
  std::uint64_t count = 0;
  win::ScopedHandle catalog = OpenCatalog(path, &count);
  // A catalog of more than 65,536 records returns 0 with the list left empty.
  if (!catalog || count > kMaxCatalogRecords) return 0;
  // Reserved whole up front: growing the list step by step would need its room twice.
  try {
    records->reserve(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return VisitRecords(catalog.get(), count,
                      [records](const CatalogRecord& record) {
                        // Capacity was reserved for count records, so these pushes do not
                        // reallocate.
                        records->push_back(record);
                        return true;
                      })
             ? 1
             : 0;
}

int ReadUninstallCatalog(const wchar_t* folder, CatalogRecords* records) {
  if (!records) return 0;
  records->clear();
  PathBuffer path;
  // The catalog file and the folder must both exist before any read is attempted.
  if (!CatalogPath(folder, &path) || !FileExists(path.c_str(), static_cast<int>(path.length())) ||
      !FolderExists(folder, PathLength(folder))) {
    return 0;
  }
  return ReadCatalogFile(path.c_str(), records);
}

}  // namespace setup
