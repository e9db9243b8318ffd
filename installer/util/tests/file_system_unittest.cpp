/*
 * Tests the file system helpers that take a wide path together with an explicit length in
 * characters. These cover existence and root checks, building folder chains, opening files for
 * reading or writing, deleting files and removing folders. Each test builds its own TempFolder.
 * Several cases check that forbidden names, overlong paths and files standing where folders should
 * be are refused without leaving partial folders behind.
 */
#include "util/file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "testutil/test_files.h"
#include "util/path_length.h"

namespace setup {
namespace {

// The helpers take an int length, so the size is narrowed; the paths in these tests are far below
// INT_MAX.
int Length(const std::wstring& path) {
  return static_cast<int>(path.size());
}

TEST(FileSystemTest, ExistenceTests) {
  testutil::TempFolder folder;
  // folder.path() ends in a backslash, so dropping its last character gives the folder path in its
  // plain form.
  const std::wstring root = folder.path().substr(0, folder.path().size() - 1);  // no backslash
  const std::wstring file = folder / L"file.txt";
  ASSERT_TRUE(testutil::WriteBytes(file, {'x'}));
  EXPECT_EQ(1, FolderExists(root.c_str(), Length(root)));
  EXPECT_EQ(0, FileExists(root.c_str(), Length(root)));
  EXPECT_EQ(1, FileExists(file.c_str(), Length(file)));
  EXPECT_EQ(0, FolderExists(file.c_str(), Length(file)));
  EXPECT_EQ(0, FileExists((folder / L"none").c_str(), Length(folder / L"none")));
  // `length` decides what is looked at: the folder part of the file's path.
  EXPECT_EQ(1, FolderExists(file.c_str(), Length(root)));
  // "C:\" with length 3 is a root; the temporary folder, which is at least one level deeper, is
  // not.
  EXPECT_EQ(1, FolderIsRoot(L"C:\\", 3));
  EXPECT_EQ(0, FolderIsRoot(root.c_str(), Length(root)));
}

TEST(FileSystemTest, CreateFolderChainMakesEveryLevel) {
  testutil::TempFolder folder;
  const std::wstring deep = folder / L"a\\b\\c\\";
  EXPECT_EQ(1, CreateFolderChain(deep.c_str(), Length(deep)));
  EXPECT_TRUE(testutil::IsFolder(folder / L"a\\b\\c"));
  // A chain that already exists still counts as success.
  EXPECT_EQ(1, CreateFolderChain(deep.c_str(), Length(deep)));  // already there
  const std::wstring no_backslash = folder / L"x\\y";
  // Without a trailing backslash, the last component is made as a folder too.
  EXPECT_EQ(1, CreateFolderChain(no_backslash.c_str(), Length(no_backslash)));
  EXPECT_TRUE(testutil::IsFolder(no_backslash));
}

TEST(FileSystemTest, CreateFolderChainRefusesForbiddenNames) {
  testutil::TempFolder folder;
  // Each name holds a character that Windows forbids in file names. The path is ok\<bad>\below, so
  // the failure must come at the middle component, not the last.
  for (const wchar_t* name : {L"bad:name", L"what?", L"a*b", L"a<b", L"a|b", L"a\"b"}) {
    const std::wstring path = folder / std::wstring(L"ok\\") + name + L"\\below";
    EXPECT_EQ(0, CreateFolderChain(path.c_str(), Length(path))) << name;
    EXPECT_FALSE(testutil::PathExists((folder / std::wstring(L"ok\\") + name))) << name;
  }
  // A valid parent in front of the bad component is still made.
  EXPECT_TRUE(testutil::IsFolder(folder / L"ok"));
}

TEST(FileSystemTest, CreateFolderChainFailsWhereAFileStands) {
  testutil::TempFolder folder;
  ASSERT_TRUE(testutil::WriteBytes(folder / L"taken", {}));
  const std::wstring path = folder / L"taken";
  // A file standing at the final component fails, and so does a file standing at an inner
  // component, as the next case shows.
  EXPECT_EQ(0, CreateFolderChain(path.c_str(), Length(path)));
  const std::wstring below = folder / L"taken\\sub";
  EXPECT_EQ(0, CreateFolderChain(below.c_str(), Length(below)));
}

TEST(FileSystemTest, OpenForReadCreatesAMissingFileOnlyInAnExistingFolder) {
  testutil::TempFolder folder;
  const std::wstring missing = folder / L"new.bin";
  {
    // The handle lives only inside the braces, so it is closed before the file is read back.
    win::ScopedHandle file = OpenForRead(missing.c_str(), Length(missing));
    EXPECT_TRUE(file.valid());
  }
  bool found = false;
  EXPECT_TRUE(testutil::ReadBytes(missing, &found).empty());
  EXPECT_TRUE(found);

  const std::wstring in_missing_folder = folder / L"nowhere\\new.bin";
  // OpenForRead creates a missing file but never a missing folder. This is why the copy tests see
  // a missing source turn into an empty file only in an existing folder.
  EXPECT_FALSE(OpenForRead(in_missing_folder.c_str(), Length(in_missing_folder)).valid());
  EXPECT_FALSE(testutil::PathExists(folder / L"nowhere"));

  // An existing file is opened as it is.
  const std::wstring existing = folder / L"old.bin";
  ASSERT_TRUE(testutil::WriteBytes(existing, {'a', 'b'}));
  EXPECT_TRUE(OpenForRead(existing.c_str(), Length(existing)).valid());
  // Opening an existing file for reading leaves its two bytes in place.
  EXPECT_EQ(2u, testutil::ReadBytes(existing).size());
}

TEST(FileSystemTest, OpenForWriteMakesTheFolderChainAndKeepsContent) {
  testutil::TempFolder folder;
  const std::wstring path = folder / L"one\\two\\file.bin";
  {
    win::ScopedHandle file = OpenForWrite(path.c_str(), Length(path));
    ASSERT_TRUE(file.valid());
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), "abc", 3, &written, nullptr));
  }
  EXPECT_EQ(3u, testutil::ReadBytes(path).size());
  {
    win::ScopedHandle again = OpenForWrite(path.c_str(), Length(path));
    EXPECT_TRUE(again.valid());
  }
  // Reopening for write does not truncate: the three bytes are still there.
  EXPECT_EQ(3u, testutil::ReadBytes(path).size());
  const std::wstring bad = folder / L"bad?\\file.bin";
  EXPECT_FALSE(OpenForWrite(bad.c_str(), Length(bad)).valid());
}

// The loop appends "\abcdefgh" (9 characters) until the path is at least kMaxPathChars long. All
// three helpers must refuse it before making even the first level.
TEST(FileSystemTest, OverlongPathsAreRefused) {
  testutil::TempFolder folder;
  std::wstring path = folder / L"abcdefgh";
  while (path.size() < static_cast<size_t>(kMaxPathChars)) path += L"\\abcdefgh";
  EXPECT_EQ(0, CreateFolderChain(path.c_str(), Length(path)));
  EXPECT_FALSE(OpenForWrite(path.c_str(), Length(path)).valid());
  EXPECT_FALSE(OpenForRead(path.c_str(), Length(path)).valid());
  EXPECT_FALSE(testutil::PathExists(folder / L"abcdefgh"));
  // A negative length is refused as well.
  EXPECT_EQ(0, CreateFolderChain(path.c_str(), -1));
}

TEST(FileSystemTest, DeleteFileIfPresentAcceptsAMissingFile) {
  testutil::TempFolder folder;
  const std::wstring file = folder / L"gone.txt";
  ASSERT_TRUE(testutil::WriteBytes(file, {'x'}));
  // DeleteFileIfPresent returns 1 whether it deletes the file, the file is already gone, or its
  // folder does not exist.
  EXPECT_EQ(1, DeleteFileIfPresent(file.c_str()));
  EXPECT_FALSE(testutil::PathExists(file));
  EXPECT_EQ(1, DeleteFileIfPresent(file.c_str()));
  EXPECT_EQ(1, DeleteFileIfPresent((folder / L"no\\such.txt").c_str()));

  ASSERT_TRUE(::CreateDirectoryW((folder / L"empty").c_str(), nullptr));
  EXPECT_EQ(1, RemoveFolder((folder / L"empty").c_str()));
  // RemoveFolder, unlike DeleteFileIfPresent, returns 0 for a folder that is no longer there.
  EXPECT_EQ(0, RemoveFolder((folder / L"empty").c_str()));
}

}  // namespace
}  // namespace setup
