/*
 * Provides ScopedTempDir, a uniquely named folder under the system temp path. It is created on
 * construction and deleted with all its contents on destruction, and WriteFile fills it with test
 * files. Folder paths built here end with a separator, so names can be appended directly.
 */
#include "scoped_temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setup {
namespace testing_support {
namespace {

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  // `folder` must end with a separator, since "*" and child names are appended to it directly.
  const HANDLE search = ::FindFirstFileW((folder + L"*").c_str(), &data);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      // A `continue` in a do-while still evaluates the FindNextFileW condition, so skipping "."
      // and ".." does not end the loop.
      if (name == L"." || name == L"..") continue;
      const std::wstring child = folder + name;
      ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      // Attributes were reset just before, so read-only entries can be removed; failures of every
      // removal step are ignored.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child + L"\\");
      } else {
        ::DeleteFileW(child.c_str());
      }
    } while (::FindNextFileW(search, &data));
    ::FindClose(search);
  }
  ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

ScopedTempDir::ScopedTempDir() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  // GetTempPathW returns 0 on failure and a length above the buffer size when the path did not
  // fit. In either case path_ stays empty and the destructor does nothing.
  if (length == 0 || length > MAX_PATH) return;
  // Names combine the process id with the tick count plus the attempt number, so a name collision
  // moves on to another name. After 100 failures the test is marked as failed.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring candidate = std::wstring(temp) + L"fsprim_" +
                                   std::to_wstring(::GetCurrentProcessId()) + L"_" +
                                   std::to_wstring(::GetTickCount() + attempt) + L"\\";
    if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
  ADD_FAILURE() << "could not create a temporary folder";
}

ScopedTempDir::~ScopedTempDir() {
  if (!path_.empty()) RemoveTree(path_);
}

std::wstring ScopedTempDir::WriteFile(const std::wstring& name, unsigned size) const {
  const std::wstring file = path_ + name;
  // CREATE_NEW refuses an existing name, so each file must be new.
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, handle) << "cannot create the test file";
  // The path is returned even on failure, after the expectation has already recorded the error.
  if (handle == INVALID_HANDLE_VALUE) return file;
  const std::vector<char> bytes(size, 'x');
  DWORD written = 0;
  EXPECT_TRUE(::WriteFile(handle, bytes.data(), size, &written, nullptr) && written == size);
  ::CloseHandle(handle);
  return file;
}

}  // namespace testing_support
}  // namespace setup
