#pragma once
// Existence tests, folder chains and the open-for-write/open-for-read discipline of work
// files. `length` is the number of characters of `path` to use; paths longer than
// kMaxPathChars - 1 are refused.

#include "win/scoped_handle.h"

namespace setup {

int FolderExists(const wchar_t* path, int length);
int FileExists(const wchar_t* path, int length);
// The folder exists and nothing stands in front of its last component.
int FolderIsRoot(const wchar_t* path, int length);

// Makes sure the folder and all its missing parents exist. A new component that holds
// one of / \ : * ? " < > | is refused and nothing is created for it.
int CreateFolderChain(const wchar_t* path, int length);

// Creates the parent folder chain, then opens the file for reading and writing (write
// sharing), creating it when missing. Empty when either step fails.
win::ScopedHandle OpenForWrite(const wchar_t* path, int length);

// Empty when the parent folder does not exist. Otherwise opens the file for reading
// (read sharing); a missing file is created empty and opened for reading and writing.
win::ScopedHandle OpenForRead(const wchar_t* path, int length);

// 1 when the file was deleted or was not there.
int DeleteFileIfPresent(const wchar_t* path);

// Removes an empty folder. 1 on success.
int RemoveFolder(const wchar_t* path);

}  // namespace setup
