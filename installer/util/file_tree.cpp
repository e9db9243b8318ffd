#include "util/file_tree.h"

#include <cwchar>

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

// False when `folder` (ending in a separator) could not be listed.
bool DeleteContents(const PathBuffer& folder, DeleteObserver observer) {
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
    if (IsFolder(entry)) {
      // A link to a folder elsewhere is removed as a link; what it points to stays.
      PathBuffer inner = path;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
          inner.EnsureTrailingSeparator()) {
        DeleteContents(inner, observer);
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

enum class WalkResult { kDone, kCopyFailed, kUnlisted };

// Copies the listed files one by one. With `stopAtFailure` the first file that cannot be
// copied ends the walk.
WalkResult CopyListedFiles(const wchar_t* source, const wchar_t* destination, CopyObserver observer,
                           bool stopAtFailure) {
  PathBuffer sourceRoot;
  PathBuffer destinationRoot;
  ListedFiles files;
  // Both roots end in a separator, so "<destination>" + relative part stays inside
  // the destination folder whichever form the caller passed.
  if (!sourceRoot.Assign(source) || !sourceRoot.EnsureTrailingSeparator() ||
      !destinationRoot.Assign(destination) || !destinationRoot.EnsureTrailingSeparator() ||
      !ListInto(sourceRoot, &files, nullptr)) {
    if (observer) observer(kCopySourceUnlisted, source, destination);
    return WalkResult::kUnlisted;
  }
  WalkResult result = WalkResult::kDone;
  for (const ListedFile& file : files) {
    wchar_t relative[kMaxPathChars];
    PathBuffer target = destinationRoot;
    if (!RelativePart(file.path, sourceRoot.c_str(), relative) || !target.Append(relative) ||
        !CopyFileMapped(file.path, target.c_str())) {
      result = WalkResult::kCopyFailed;
      if (stopAtFailure) break;
      continue;
    }
    if (observer) observer(kFileCopied, file.path, target.c_str());
  }
  return result;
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

int DeleteFolderContents(const wchar_t* folder, int length, DeleteObserver observer) {
  PathBuffer copy;
  if (!copy.Assign(folder, length)) return 0;
  if (copy.length() < static_cast<size_t>(kMaxPathChars - 1)) copy.EnsureTrailingSeparator();
  if (!FolderExists(copy)) return 0;
  return DeleteContents(copy, observer) ? 1 : 0;
}

int CopyTreeEach(const wchar_t* source, const wchar_t* destination, CopyObserver observer) {
  if (source == nullptr || destination == nullptr) return 0;
  return CopyListedFiles(source, destination, observer, false) == WalkResult::kUnlisted ? 0 : 1;
}

int CopyTree(const wchar_t* source, const wchar_t* destination, CopyObserver observer) {
  if (source == nullptr || destination == nullptr) return 0;
  switch (CopyListedFiles(source, destination, observer, true)) {
    case WalkResult::kDone:
      return 1;
    case WalkResult::kCopyFailed:
      return CopyTreeEach(source, destination, observer);
    case WalkResult::kUnlisted:
      break;
  }
  return 0;
}

}  // namespace setup
