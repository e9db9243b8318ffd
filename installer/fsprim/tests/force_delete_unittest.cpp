/*
 * Tests ForceDeleteFile on real files: a read-only file must be deleted, while folders and missing
 * paths must fail and stay untouched. A further test uses an FsCalls table of fakes that reports a
 * read-only directory. The fakes append to g_journal, so that test can check that a delete was
 * attempted and no attribute change was made.
 */
#include "fsprim/force_delete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsprim/fs_calls.h"
#include "testutil/test_files.h"

namespace setup {
namespace {

using testutil::TempFolder;

TEST(ForceDeleteFileTest, DeletesReadOnlyFile) {
  TempFolder temp;
  const std::wstring file = temp / L"locked.bin";
  ASSERT_TRUE(testutil::WriteBytes(file, std::string(16, 'x')));
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  // Confirms the premise: if a plain delete already worked, the test would prove nothing.
  ASSERT_FALSE(::DeleteFileW(file.c_str())) << "a read-only file should resist a plain delete";

  EXPECT_TRUE(ForceDeleteFile(file.c_str()));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(file.c_str()));
}

TEST(ForceDeleteFileTest, LeavesDirectoriesAndMissingPathsAlone) {
  TempFolder temp;
  const std::wstring folder = temp.path() + L"kept";
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_READONLY);  // Wine keeps it for files only
  const DWORD before = ::GetFileAttributesW(folder.c_str());

  // The folder's attributes are compared before and after to show nothing was changed.
  EXPECT_FALSE(ForceDeleteFile(folder.c_str()));
  EXPECT_EQ(before, ::GetFileAttributesW(folder.c_str()));

  EXPECT_FALSE(ForceDeleteFile((temp.path() + L"missing.bin").c_str()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
}

// A read-only directory, which Wine cannot produce: its attributes are never touched.
std::vector<std::wstring> g_journal;

DWORD WINAPI ReadOnlyDirectoryAttributes(LPCWSTR) {
  return FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
}
BOOL WINAPI JournalSetAttributes(LPCWSTR path, DWORD) {
  g_journal.push_back(std::wstring(L"set ") + path);
  return TRUE;
}
BOOL WINAPI JournalDeleteRefused(LPCWSTR path) {
  g_journal.push_back(std::wstring(L"delete ") + path);
  ::SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST(ForceDeleteFileTest, NeverClearsReadOnlyOfADirectory) {
  FsCalls calls = PlatformFsCalls();
  calls.get_file_attributes = &ReadOnlyDirectoryAttributes;
  calls.set_file_attributes = &JournalSetAttributes;
  calls.delete_file = &JournalDeleteRefused;
  // The fake table is installed for the test's scope, and g_journal is cleared afterwards so
  // entries from earlier runs do not count.
  const ScopedFsCallsForTesting scope(calls);
  g_journal.clear();

  EXPECT_FALSE(ForceDeleteFile(L"C:\\dir"));
  // The error from the refused delete is what the caller sees.
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), ::GetLastError());
  EXPECT_EQ(std::vector<std::wstring>{L"delete C:\\dir"}, g_journal);
}

}  // namespace
}  // namespace setup
