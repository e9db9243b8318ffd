/*
 * Wraps the platform file calls behind (path, length) entry points that copy the text into a
 * PathBuffer first, so an over-long path fails before any system call. The private helpers then
 * work on PathBuffer values. CreateChain creates the missing parents of a folder by recursion,
 * outermost first. At each level PassesNameCheck vets every component that does not exist yet.
 * OpenForWrite and OpenForRead both try OPEN_EXISTING before CREATE_NEW, so an existing file is
 * never truncated by opening it.
 */
#include "util/file_system.h"

#include <windows.h>

#include <shlwapi.h>

#include <cwchar>

#include "util/path_buffer.h"
#include "util/path_text.h"

namespace setup {
namespace {

// False when the path cannot be queried, for example when it is missing or access is refused;
// `*attributes` is left untouched then.
bool Attributes(const PathBuffer& path, DWORD* attributes) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  *attributes = data.dwFileAttributes;
  return true;
}

bool IsFolder(const PathBuffer& path) {
  DWORD attributes;
  return Attributes(path, &attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The path without a trailing backslash (a drive root keeps its own).
PathBuffer WithoutTrailingBackslash(const PathBuffer& path) {
  PathBuffer stripped = path;
  ::PathRemoveBackslashW(stripped.data());
  // The shell call shortens the text in place. Without SyncLength, length() would still count the
  // removed backslash, and a later Append would write after it.
  stripped.SyncLength();
  return stripped;
}

PathBuffer ParentOf(const PathBuffer& stripped) {
  PathBuffer parent = stripped;
  ::PathRemoveFileSpecW(parent.data());
  parent.SyncLength();
  return parent;
}

// Every component that still has to be created is a valid folder name.
bool PassesNameCheck(const PathBuffer& path) {
  const PathBuffer stripped = WithoutTrailingBackslash(path);
  const wchar_t* name = ::PathFindFileNameW(stripped.c_str());
  // For "C:\new\a?b" the name "a?b" is refused here, before anything is created.
  if (std::wcspbrk(name, L"/\\:*?\"<>|") != nullptr) return false;
  const PathBuffer parent = ParentOf(stripped);
  // Components that already exist on disk are not checked.
  if (IsFolder(parent)) return true;
  // The top was reached without meeting an existing folder, as with a missing drive, so nothing
  // can be built.
  if (std::wcscmp(parent.c_str(), stripped.c_str()) == 0) return false;
  return PassesNameCheck(parent);
}

bool CreateChain(const PathBuffer& path) {
  const PathBuffer stripped = WithoutTrailingBackslash(path);
  const PathBuffer parent = ParentOf(stripped);
  // With only "C:\" present, CreateChain("C:\x\y") first creates "C:\x" through the recursion,
  // then creates "y".
  if (!IsFolder(parent) && std::wcscmp(parent.c_str(), stripped.c_str()) != 0 &&
      !CreateChain(parent)) {
    return false;
  }
  if (IsFolder(path)) return true;
  if (!PassesNameCheck(path)) return false;
  if (::CreateDirectoryW(path.c_str(), nullptr)) return true;
  // Made by someone else meanwhile is fine; a file of that name is not a folder.
  return ::GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(path);
}

bool ParentFolder(const PathBuffer& path, PathBuffer* parent) {
  wchar_t folder[kMaxPathChars];
  // A bare name gives an empty folder part, which Assign accepts as an empty path.
  return FolderPart(path.c_str(), folder) && parent->Assign(folder);
}

win::ScopedHandle OpenFile(const PathBuffer& path, DWORD access, DWORD share, DWORD disposition) {
  return win::ScopedHandle(::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

int FolderExists(const wchar_t* path, int length) {
  PathBuffer copy;
  return copy.Assign(path, length) && IsFolder(copy) ? 1 : 0;
}

int FileExists(const wchar_t* path, int length) {
  PathBuffer copy;
  DWORD attributes;
  return copy.Assign(path, length) && Attributes(copy, &attributes) &&
                 (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
             ? 1
             : 0;
}

int FolderIsRoot(const wchar_t* path, int length) {
  PathBuffer copy;
  if (!copy.Assign(path, length) || !IsFolder(copy)) return 0;
  // The folder counts as a root when PathFindFileNameW finds no separator in front of the name.
  return ::PathFindFileNameW(copy.c_str()) == copy.c_str() ? 1 : 0;
}

int CreateFolderChain(const wchar_t* path, int length) {
  PathBuffer copy;
  return copy.Assign(path, length) && CreateChain(copy) ? 1 : 0;
}

win::ScopedHandle OpenForWrite(const wchar_t* path, int length) {
  PathBuffer copy;
  PathBuffer parent;
  if (!copy.Assign(path, length) || !ParentFolder(copy, &parent) || !CreateChain(parent)) {
    return win::ScopedHandle();
  }
  const DWORD access = GENERIC_READ | GENERIC_WRITE;
  // An existing file keeps its bytes; callers that need it empty truncate it themselves.
  win::ScopedHandle file = OpenFile(copy, access, FILE_SHARE_WRITE, OPEN_EXISTING);
  if (!file) file = OpenFile(copy, access, FILE_SHARE_WRITE, CREATE_NEW);
  return file;
}

win::ScopedHandle OpenForRead(const wchar_t* path, int length) {
  PathBuffer copy;
  PathBuffer parent;
  // Unlike OpenForWrite, this never creates the parent folder.
  if (!copy.Assign(path, length) || !ParentFolder(copy, &parent) || !IsFolder(parent)) {
    return win::ScopedHandle();
  }
  win::ScopedHandle file = OpenFile(copy, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  // CREATE_NEW: a file that exists but could not be opened is never emptied.
  if (!file) file = OpenFile(copy, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, CREATE_NEW);
  return file;
}

int DeleteFileIfPresent(const wchar_t* path) {
  PathBuffer copy;
  if (!copy.Assign(path)) return 0;
  if (::DeleteFileW(copy.c_str())) return 1;
  const DWORD error = ::GetLastError();
  // A missing file or folder counts as done; access or sharing errors answer 0.
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 1 : 0;
}

int RemoveFolder(const wchar_t* path) {
  PathBuffer copy;
  return copy.Assign(path) && ::RemoveDirectoryW(copy.c_str()) ? 1 : 0;
}

}  // namespace setup
