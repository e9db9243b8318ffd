/*
 * Tests the work-file helpers in a throwaway folder: existence checks bounded by the given length,
 * folder chains made level by level, names with forbidden characters, opening for read that
 * creates a missing file, opening for write that makes the folder chain and keeps content,
 * overlong paths, and deletes that accept missing targets.
 */
#include "payload/workfiles/file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "payload/workfiles/work_names.h"
#include "test_folder.h"

namespace setup {
namespace {

// The helpers take the path length as an int next to the pointer.
int Length(const std::wstring& path) {
  return static_cast<int>(path.size());
}

TEST(FileSystemTest, ExistenceTests) {
  test::TestFolder folder;
  const std::wstring file = folder.Path(L"file.txt");
  ASSERT_TRUE(test::WriteBytes(file, {'x'}));
  EXPECT_EQ(1, FolderExists(folder.Path().c_str(), Length(folder.Path())));
  // A folder is not a file and a file is not a folder; each test answers 0 for the other kind.
  EXPECT_EQ(0, FileExists(folder.Path().c_str(), Length(folder.Path())));
  EXPECT_EQ(1, FileExists(file.c_str(), Length(file)));
  EXPECT_EQ(0, FolderExists(file.c_str(), Length(file)));
  EXPECT_EQ(0, FileExists(folder.Path(L"none").c_str(), Length(folder.Path(L"none"))));
  // `length` decides what is looked at: the folder part of the file's path.
  EXPECT_EQ(1, FolderExists(file.c_str(), Length(folder.Path())));
  // A drive root is given with its backslash and a length of 3.
  EXPECT_EQ(1, FolderIsRoot(L"C:\\", 3));
  EXPECT_EQ(0, FolderIsRoot(folder.Path().c_str(), Length(folder.Path())));
}

TEST(FileSystemTest, CreateFolderChainMakesEveryLevel) {
  test::TestFolder folder;
  const std::wstring deep = folder.Path(L"a\\b\\c\\");
  EXPECT_EQ(1, CreateFolderChain(deep.c_str(), Length(deep)));
  EXPECT_TRUE(test::IsDirectory(folder.Path(L"a\\b\\c")));
  // Running again over folders that already exist still answers 1.
  EXPECT_EQ(1, CreateFolderChain(deep.c_str(), Length(deep)));  // already there
  const std::wstring noBackslash = folder.Path(L"x\\y");
  // A last component without a trailing backslash is made as a folder too.
  EXPECT_EQ(1, CreateFolderChain(noBackslash.c_str(), Length(noBackslash)));
  EXPECT_TRUE(test::IsDirectory(noBackslash));
}

TEST(FileSystemTest, CreateFolderChainRefusesForbiddenNames) {
  test::TestFolder folder;
  // Each name holds a character that Windows refuses in file names, so the chain stops at that
  // level.
  for (const wchar_t* name : {L"bad:name", L"what?", L"a*b", L"a<b", L"a|b", L"a\"b"}) {
    const std::wstring path = folder.Path(std::wstring(L"ok\\") + name + L"\\below");
    EXPECT_EQ(0, CreateFolderChain(path.c_str(), Length(path))) << name;
    EXPECT_FALSE(test::Exists(folder.Path(std::wstring(L"ok\\") + name))) << name;
  }
  // A valid parent in front of the bad component is still made.
  EXPECT_TRUE(test::IsDirectory(folder.Path(L"ok")));
}

TEST(FileSystemTest, CreateFolderChainFailsWhereAFileStands) {
  test::TestFolder folder;
  ASSERT_TRUE(test::WriteBytes(folder.Path(L"taken"), {}));
  const std::wstring path = folder.Path(L"taken");
  // A file at the path itself fails the chain, and so does any path below that file.
  EXPECT_EQ(0, CreateFolderChain(path.c_str(), Length(path)));
  const std::wstring below = folder.Path(L"taken\\sub");
  EXPECT_EQ(0, CreateFolderChain(below.c_str(), Length(below)));
}

TEST(FileSystemTest, OpenForReadCreatesAMissingFileOnlyInAnExistingFolder) {
  test::TestFolder folder;
  const std::wstring missing = folder.Path(L"new.bin");
  {
    win::ScopedHandle file = OpenForRead(missing.c_str(), Length(missing));
    // A missing file in an existing folder is created empty by opening it for read.
    EXPECT_TRUE(file.valid());
  }
  bool found = false;
  EXPECT_TRUE(test::ReadBytes(missing, &found).empty());
  EXPECT_TRUE(found);

  const std::wstring inMissingFolder = folder.Path(L"nowhere\\new.bin");
  // Opening for read makes no folders, so a missing parent folder fails the open.
  EXPECT_FALSE(OpenForRead(inMissingFolder.c_str(), Length(inMissingFolder)).valid());
  EXPECT_FALSE(test::Exists(folder.Path(L"nowhere")));

  // An existing file is opened as it is.
  const std::wstring existing = folder.Path(L"old.bin");
  ASSERT_TRUE(test::WriteBytes(existing, {'a', 'b'}));
  EXPECT_TRUE(OpenForRead(existing.c_str(), Length(existing)).valid());
  // The existing file keeps its two bytes; the open neither truncates nor writes.
  EXPECT_EQ(2u, test::ReadBytes(existing).size());
}

TEST(FileSystemTest, OpenForWriteMakesTheFolderChainAndKeepsContent) {
  test::TestFolder folder;
  const std::wstring path = folder.Path(L"one\\two\\file.bin");
  {
    win::ScopedHandle file = OpenForWrite(path.c_str(), Length(path));
    ASSERT_TRUE(file.valid());
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), "abc", 3, &written, nullptr));
  }
  EXPECT_EQ(3u, test::ReadBytes(path).size());
  {
    // Opening an existing file for write again keeps its 3 bytes rather than truncating it.
    win::ScopedHandle again = OpenForWrite(path.c_str(), Length(path));
    EXPECT_TRUE(again.valid());
  }
  EXPECT_EQ(3u, test::ReadBytes(path).size());
  const std::wstring bad = folder.Path(L"bad?\\file.bin");
  // A forbidden character in a folder of the chain fails the open.
  EXPECT_FALSE(OpenForWrite(bad.c_str(), Length(bad)).valid());
}

TEST(FileSystemTest, OverlongPathsAreRefused) {
  test::TestFolder folder;
  std::wstring path = folder.Path(L"");
  while (path.size() < static_cast<size_t>(kMaxPathChars)) path += L"\\abcdefgh";
  EXPECT_EQ(0, CreateFolderChain(path.c_str(), Length(path)));
  EXPECT_FALSE(OpenForWrite(path.c_str(), Length(path)).valid());
  EXPECT_FALSE(OpenForRead(path.c_str(), Length(path)).valid());
  // The first level is not made either, so the length is checked before any folder is created.
  EXPECT_FALSE(test::Exists(folder.Path(L"abcdefgh")));
  // A negative length is refused as well.
  EXPECT_EQ(0, CreateFolderChain(path.c_str(), -1));
}

TEST(FileSystemTest, DeleteFileIfPresentAcceptsAMissingFile) {
  test::TestFolder folder;
  const std::wstring file = folder.Path(L"gone.txt");
  ASSERT_TRUE(test::WriteBytes(file, {'x'}));
  EXPECT_EQ(1, DeleteFileIfPresent(file.c_str()));
  EXPECT_FALSE(test::Exists(file));
  // Deleting a file that is already gone answers 1, as does one in a missing folder.
  EXPECT_EQ(1, DeleteFileIfPresent(file.c_str()));
  EXPECT_EQ(1, DeleteFileIfPresent(folder.Path(L"no\\such.txt").c_str()));

  ASSERT_TRUE(::CreateDirectoryW(folder.Path(L"empty").c_str(), nullptr));
  EXPECT_EQ(1, RemoveFolder(folder.Path(L"empty").c_str()));
  // Unlike the file delete, removing a folder that is not there answers 0.
  EXPECT_EQ(0, RemoveFolder(folder.Path(L"empty").c_str()));
}

}  // namespace
}  // namespace setup
