#pragma once
// Listing, emptying and copying whole folder trees.

#include <windows.h>

#include <vector>

#include "util/path_length.h"

namespace setup {

// One listed file: full path, then the platform's find data (1112 bytes in all; the
// uninstall catalog stores these records as they are).
struct ListedFile {
  wchar_t path[kMaxPathChars];
  WIN32_FIND_DATAW findData;
};
static_assert(sizeof(ListedFile) == 1112, "ListedFile is a stored record");

using ListedFiles = std::vector<ListedFile>;

// Observer kinds.
enum ListEvent { kFileListed = 0, kListFolderMissing = 1, kListFailed = 2 };
enum DeleteEvent { kRemovingSubfolder = 0, kDeletingFile = 1, kDeleteListFailed = 4 };
enum CopyEvent { kFileCopied = 0, kCopySourceUnlisted = 1 };

// Optional plain functions; the installer's flows only pump messages in them.
using ListObserver = void (*)(int kind, const wchar_t* path, const WIN32_FIND_DATAW* find_data);
using DeleteObserver = void (*)(int kind, const wchar_t* path);
using CopyObserver = void (*)(int kind, const wchar_t* source, const wchar_t* destination);

// Appends every file below `folder` (subfolders' files where the subfolder is met;
// folders are never entries); a file is reported at its own level and again at every
// level above it. 1 when every folder of the tree was listed to its end; what was found
// is appended either way.
int ListFilesRecursive(const wchar_t* folder, ListedFiles* out, ListObserver observer);

// Deletes everything inside `folder` but the folder itself; single failures are ignored
// (a read-only file stays). 1 when the folder could be listed. A link to a folder is
// removed as a link: what it points to is left alone.
int DeleteFolderContents(const wchar_t* folder, int length, DeleteObserver observer);

// True when a folder of `path` below `root` (`root` itself not included) is a link
// (junction or symbolic link), or cannot be looked at: deleting at such a path would reach
// outside the tree. `path` is expected to lie below `root`.
bool PassesThroughLink(const wchar_t* root, const wchar_t* path);

// Deletes everything below `folder`, read-only files included, and the folder itself.
// Like DeleteFolderContents it never leaves the tree through a link (junction or
// symbolic link); a `folder` that is itself a link is removed as a link.
void RemoveFolderTree(const wchar_t* folder);

// Copies every listed file of `source` to the same relative place under `destination`.
// 1 when the whole source could be listed; when part of it could not, the files that
// were listed are still copied, the observer hears kCopySourceUnlisted and the answer
// is 0.
int CopyTreeEach(const wchar_t* source, const wchar_t* destination, CopyObserver observer);

// Like CopyTreeEach, but a failed copy abandons the walk and reruns CopyTreeEach over
// the whole tree, answering what it answers.
int CopyTree(const wchar_t* source, const wchar_t* destination, CopyObserver observer);

}  // namespace setup
