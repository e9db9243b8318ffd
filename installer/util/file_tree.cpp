#include "util/file_tree.h"

#include <cwchar>

#include "fsprim/path_roots.h"
#include "util/file_copy.h"
#include "util/path_buffer.h"
#include "util/path_text.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

bool IsDotEntry(const wchar_t* name) {
  return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

bool IsFolder(const WIN32_FIND_DATAW& entry) {
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Junctions and symbolic links: what they point to belongs to another tree.
bool IsLink(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool FolderExists(const PathBuffer& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens the search over "<folder>*.*"; `folder` ends in a separator.
win::ScopedFindHandle FindFirst(const PathBuffer& folder, WIN32_FIND_DATAW* entry) {
  PathBuffer pattern = folder;
  if (!pattern.Append(L"*.*")) return win::ScopedFindHandle();
  return win::ScopedFindHandle(::FindFirstFileExW(pattern.c_str(), FindExInfoStandard, entry,
                                                  FindExSearchNameMatch, nullptr, 0));
}

// Appends the files in enumeration order, a subfolder's files where it is met. A subfolder
// is listed into a list of its own whose entries are then passed up one by one, so the
// observer hears of a file once at every level it passes through.
// False when some folder of the tree could not be listed to its end.
bool ListInto(PathBuffer folder, ListedFiles* out, ListObserver observer) {
  if (folder.length() < static_cast<size_t>(kMaxPathChars - 1)) folder.EnsureTrailingSeparator();
  if (!FolderExists(folder)) {
    if (observer) observer(kListFolderMissing, folder.c_str(), nullptr);
    return false;
  }
  WIN32_FIND_DATAW entry;
  win::ScopedFindHandle search = FindFirst(folder, &entry);
  if (!search) {
    if (observer) observer(kListFailed, folder.c_str(), nullptr);
    return false;
  }
  bool complete = true;
  do {
    if (IsFolder(entry) && IsDotEntry(entry.cFileName)) continue;
    PathBuffer path = folder;
    if (!path.Append(entry.cFileName)) {
      // Too long for an installer path: it could be neither copied nor deleted.
      if (observer) observer(kListFailed, folder.c_str(), &entry);
      complete = false;
      continue;
    }
    if (IsFolder(entry)) {
      ListedFiles inner;
      if (!ListInto(path, &inner, observer)) complete = false;
      for (const ListedFile& listed : inner) {
        out->push_back(listed);
        if (observer) observer(kFileListed, listed.path, &listed.findData);
      }
      continue;
    }
    ListedFile listed = {};  // stored as a record: no stray bytes after the path
    std::wmemcpy(listed.path, path.c_str(), path.length() + 1);
    listed.findData = entry;
    out->push_back(listed);
    if (observer) observer(kFileListed, listed.path, &listed.findData);
  } while (::FindNextFileW(search.get(), &entry));

  if (::GetLastError() != ERROR_NO_MORE_FILES) {
    // The search cannot go on; trying again would return the same entry forever.
    if (observer) observer(kListFailed, folder.c_str(), nullptr);
    return false;
  }
  return complete;
}

// Whether a deletion walk clears the read-only attribute before it deletes.
enum class ReadOnly { kLeave, kClear };

void ClearReadOnly(const wchar_t* path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    ::SetFileAttributesW(path, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  }
}

// False when `folder` (ending in a separator) could not be listed.
bool DeleteContents(const PathBuffer& folder, DeleteObserver observer, ReadOnly read_only) {
  WIN32_FIND_DATAW entry;
  win::ScopedFindHandle search = FindFirst(folder, &entry);
  if (!search) {
    if (observer) observer(kDeleteListFailed, folder.c_str());
    return false;
  }
  do {
    if (IsFolder(entry) && IsDotEntry(entry.cFileName)) continue;
    PathBuffer path = folder;
    if (!path.Append(entry.cFileName)) continue;
    if (read_only == ReadOnly::kClear) ClearReadOnly(path.c_str(), entry.dwFileAttributes);
    if (IsFolder(entry)) {
      // A link to a folder elsewhere is removed as a link; what it points to stays.
      PathBuffer inner = path;
      if (!IsLink(entry.dwFileAttributes) && inner.EnsureTrailingSeparator()) {
        DeleteContents(inner, observer, read_only);
      }
      if (observer) observer(kRemovingSubfolder, path.c_str());
      ::RemoveDirectoryW(path.c_str());
    } else {
      if (observer) observer(kDeletingFile, path.c_str());
      ::DeleteFileW(path.c_str());
    }
  } while (::FindNextFileW(search.get(), &entry));
  // Single failures are left behind, and a search that breaks off ends the walk.
  return true;
}

struct CopyWalk {
  bool listed_all = false;   // every folder of the source was listed to its end
  bool copy_failed = false;  // some listed file could not be copied
};

// Copies the listed files one by one, whatever part of the tree could be listed. With
// `stop_at_failure` the first file that cannot be copied ends the walk.
CopyWalk CopyListedFiles(const wchar_t* source, const wchar_t* destination, CopyObserver observer,
                         bool stop_at_failure) {
  CopyWalk walk;
  PathBuffer source_root;
  PathBuffer destination_root;
  ListedFiles files;
  // Both roots end in a separator, so "<destination>" + relative part stays inside
  // the destination folder whichever form the caller passed.
  if (!source_root.Assign(source) || !source_root.EnsureTrailingSeparator() ||
      !destination_root.Assign(destination) || !destination_root.EnsureTrailingSeparator()) {
    return walk;
  }
  walk.listed_all = ListInto(source_root, &files, nullptr);
  for (const ListedFile& file : files) {
    wchar_t relative[kMaxPathChars];
    PathBuffer target = destination_root;
    if (!RelativePart(file.path, source_root.c_str(), relative) || !target.Append(relative) ||
        !CopyFileMapped(file.path, target.c_str())) {
      walk.copy_failed = true;
      if (stop_at_failure) break;
      continue;
    }
    if (observer) observer(kFileCopied, file.path, target.c_str());
  }
  return walk;
}

// The answer of a tree copy: a source that was not listed whole fails it, even though
// every file that was listed has been copied.
int CopyAnswer(const CopyWalk& walk, const wchar_t* source, const wchar_t* destination,
               CopyObserver observer) {
  if (walk.listed_all) return 1;
  if (observer) observer(kCopySourceUnlisted, source, destination);
  return 0;
}

}  // namespace

int ListFilesRecursive(const wchar_t* folder, ListedFiles* out, ListObserver observer) {
  PathBuffer copy;
  if (out == nullptr || !copy.Assign(folder)) {
    if (observer) observer(kListFailed, folder != nullptr ? folder : L"", nullptr);
    return 0;
  }
  return ListInto(copy, out, observer) ? 1 : 0;
}

bool PassesThroughLink(const wchar_t* root, const wchar_t* path) {
  size_t root_length = PathLength(root);
  while (root_length > 0 && IsPathSeparator(root[root_length - 1])) --root_length;
  PathBuffer folder;
  if (!folder.Assign(path)) return true;
  // Each folder of the path, innermost first, without its trailing separator: a link
  // named with one would be looked at through the link.
  for (;;) {
    wchar_t* text = folder.data();
    size_t length = folder.length();
    while (length > 0 && IsPathSeparator(text[length - 1])) --length;
    while (length > 0 && !IsPathSeparator(text[length - 1])) --length;
    while (length > 0 && IsPathSeparator(text[length - 1])) --length;
    text[length] = L'\0';
    folder.SyncLength();
    if (length <= root_length) return false;
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || IsLink(attributes)) return true;
  }
}

int DeleteFolderContents(const wchar_t* folder, int length, DeleteObserver observer) {
  PathBuffer copy;
  if (!copy.Assign(folder, length)) return 0;
  if (copy.length() < static_cast<size_t>(kMaxPathChars - 1)) copy.EnsureTrailingSeparator();
  if (!FolderExists(copy)) return 0;
  return DeleteContents(copy, observer, ReadOnly::kLeave) ? 1 : 0;
}

void RemoveFolderTree(const wchar_t* folder) {
  PathBuffer root;
  if (!root.Assign(folder)) return;
  const DWORD attributes = ::GetFileAttributesW(root.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  // A root that is itself a link goes as a link.
  PathBuffer inner = root;
  if (!IsLink(attributes) && inner.EnsureTrailingSeparator()) {
    DeleteContents(inner, nullptr, ReadOnly::kClear);
  }
  ClearReadOnly(root.c_str(), attributes);
  ::RemoveDirectoryW(root.c_str());
}

int CopyTreeEach(const wchar_t* source, const wchar_t* destination, CopyObserver observer) {
  if (source == nullptr || destination == nullptr) return 0;
  return CopyAnswer(CopyListedFiles(source, destination, observer, false), source, destination,
                    observer);
}

int CopyTree(const wchar_t* source, const wchar_t* destination, CopyObserver observer) {
  if (source == nullptr || destination == nullptr) return 0;
  const CopyWalk walk = CopyListedFiles(source, destination, observer, true);
  if (walk.copy_failed) return CopyTreeEach(source, destination, observer);
  return CopyAnswer(walk, source, destination, observer);
}

}  // namespace setup
