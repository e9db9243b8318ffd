/*
 * Tests listing, deleting and copying folder trees on a fixture of four files spread over nested
 * subfolders plus one empty folder. The observers are free functions that append a kind and a path
 * to a global log that SetUp clears, and CountKind tallies that log by kind. Snapshot reads a tree
 * into a map from relative path to bytes, so a copy can be compared with its source in one check.
 */
#include "payload/workfiles/file_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "test_folder.h"

namespace setup {
namespace {

// Observers are plain functions; they record into these.
std::vector<std::pair<int, std::wstring>> g_events;

// The find data is ignored; only the event kind and path are recorded.
void RecordListEvent(int kind, const wchar_t* path, const WIN32_FIND_DATAW*) {
  g_events.emplace_back(kind, path);
}
void RecordDeleteEvent(int kind, const wchar_t* path) {
  g_events.emplace_back(kind, path);
}
// Copy events record only the destination path.
void RecordCopyEvent(int kind, const wchar_t*, const wchar_t* destination) {
  g_events.emplace_back(kind, destination);
}

int CountKind(int kind) {
  return static_cast<int>(std::count_if(g_events.begin(), g_events.end(),
                                        [kind](const auto& e) { return e.first == kind; }));
}

// Relative path -> contents of every file below `root` (no trailing backslash).
std::map<std::wstring, std::vector<char>> Snapshot(const std::wstring& root,
                                                   const std::wstring& relative = L"") {
  std::map<std::wstring, std::vector<char>> files;
  WIN32_FIND_DATAW entry;
  // An empty relative part means the root itself is searched.
  const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if (test::IsDot(entry.cFileName)) continue;
    const std::wstring name =
        relative.empty() ? entry.cFileName : relative + L"\\" + entry.cFileName;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Nested results are merged in; their keys already carry the relative folder prefix.
      for (auto& file : Snapshot(root, name)) files.insert(std::move(file));
    } else {
      files[name] = test::ReadBytes(root + L"\\" + name);
    }
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return files;
}

class FileTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    for (const wchar_t* dir : {L"src", L"src\\sub", L"src\\sub\\deeper", L"src\\empty"}) {
      ASSERT_TRUE(::CreateDirectoryW(folder_.Path(dir).c_str(), nullptr));
    }
    // The seed grows per file, so each file gets its own PatternBytes arguments and differing
    // contents.
    unsigned seed = 1;
    for (const wchar_t* file :
         {L"src\\a.txt", L"src\\sub\\b.bin", L"src\\sub\\deeper\\c.dat", L"src\\z.txt"}) {
      ASSERT_TRUE(test::WriteBytes(folder_.Path(file), test::PatternBytes(700 * seed, seed)));
      ++seed;
    }
  }

  test::TestFolder folder_;
};

TEST_F(FileTreeTest, ListsEveryFileOnceAndNoFolders) {
  const std::wstring source = folder_.Path(L"src");
  ListedFiles files;
  ASSERT_EQ(1, ListFilesRecursive(source.c_str(), &files, &RecordListEvent));
  std::vector<std::wstring> paths;
  for (const ListedFile& file : files) {
    paths.push_back(file.path);
    // Every listed record is a file; no folder appears among them.
    EXPECT_EQ(0u, file.findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) << file.path;
    // The record's file name is the tail of its full path.
    EXPECT_NE(nullptr, wcsstr(file.path, file.findData.cFileName)) << file.path;
    // Records are stored as they are: nothing but zeros after the path.
    for (size_t i = wcslen(file.path); i < kMaxPathChars; ++i) ASSERT_EQ(L'\0', file.path[i]);
  }
  // Sorted for the comparison because the listing follows the order the file system returns.
  std::vector<std::wstring> sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ((std::vector<std::wstring>{source + L"\\a.txt", source + L"\\sub\\b.bin",
                                       source + L"\\sub\\deeper\\c.dat", source + L"\\z.txt"}),
            sorted);
  // The subfolder's files stand together, where the subfolder was met.
  const auto first = std::find(paths.begin(), paths.end(), source + L"\\sub\\b.bin");
  const auto deeper = std::find(paths.begin(), paths.end(), source + L"\\sub\\deeper\\c.dat");
  // Adjacent positions show sub's files are listed together at the point the subfolder was met.
  EXPECT_EQ(1, std::abs(static_cast<int>(first - deeper)));
  // Reported at every level a file passes: a.txt and z.txt once, b.bin twice, c.dat
  // three times.
  EXPECT_EQ(7, CountKind(kFileListed));
  EXPECT_EQ(7u, g_events.size());
}

TEST_F(FileTreeTest, ListingAMissingFolderFails) {
  ListedFiles files;
  // A missing folder fails with or without a trailing backslash, lists nothing and reports one
  // missing-folder event.
  EXPECT_EQ(0, ListFilesRecursive(folder_.Path(L"none\\").c_str(), &files, &RecordListEvent));
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(1, CountKind(kListFolderMissing));
  // A null observer is accepted.
  EXPECT_EQ(0, ListFilesRecursive(folder_.Path(L"none").c_str(), &files, nullptr));
}

TEST_F(FileTreeTest, DeleteFolderContentsLeavesTheFolderAndReadOnlyFiles) {
  const std::wstring source = folder_.Path(L"src");
  const std::wstring locked = folder_.Path(L"src\\sub\\deeper\\c.dat");
  // The read-only file survives the delete, and so do the folders that hold it.
  ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(
      1, DeleteFolderContents(source.c_str(), static_cast<int>(source.size()), &RecordDeleteEvent));
  EXPECT_TRUE(test::IsDirectory(source));
  EXPECT_TRUE(test::Exists(locked));
  EXPECT_FALSE(test::Exists(folder_.Path(L"src\\a.txt")));
  EXPECT_FALSE(test::Exists(folder_.Path(L"src\\z.txt")));
  EXPECT_FALSE(test::Exists(folder_.Path(L"src\\sub\\b.bin")));
  EXPECT_FALSE(test::Exists(folder_.Path(L"src\\empty")));
  // The counts are attempts: four files including the read-only c.dat, and the three subfolders
  // sub, deeper and empty, even though sub and deeper remain.
  EXPECT_EQ(4, CountKind(kDeletingFile));
  EXPECT_EQ(3, CountKind(kRemovingSubfolder));

  // A missing folder answers 0.
  EXPECT_EQ(0, DeleteFolderContents(folder_.Path(L"none").c_str(), 200, nullptr));
}

// A link inside the folder is removed as a link; the folder it points to keeps its files.
TEST_F(FileTreeTest, DeleteFolderContentsDoesNotFollowFolderLinks) {
  const std::wstring outside = folder_.Path(L"outside");
  ASSERT_TRUE(::CreateDirectoryW(outside.c_str(), nullptr));
  ASSERT_TRUE(test::WriteBytes(outside + L"\\keep.txt", {'k'}));
  const std::wstring link = folder_.Path(L"src\\link");
  ::CreateSymbolicLinkW(link.c_str(), outside.c_str(),
                        SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* unprivileged */);
  // Wine 8 answers success but makes nothing.
  const DWORD attributes = ::GetFileAttributesW(link.c_str());
  // The test is skipped where the link was not actually made, checked by the reparse point
  // attribute.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    GTEST_SKIP() << "folder links cannot be made here";
  }
  const std::wstring source = folder_.Path(L"src");
  EXPECT_EQ(1, DeleteFolderContents(source.c_str(), static_cast<int>(source.size()), nullptr));
  EXPECT_TRUE(test::Exists(outside + L"\\keep.txt"));
  // The link is gone while the folder it pointed to keeps its file.
  EXPECT_FALSE(test::Exists(link));
}

TEST_F(FileTreeTest, CopyTreeCopiesEveryFileAndTellsOncePerFile) {
  // The source with a backslash and the destination without: both forms are folders.
  const std::wstring source = folder_.Path(L"src\\");
  const std::wstring destination = folder_.Path(L"dst");
  EXPECT_EQ(1, CopyTree(source.c_str(), destination.c_str(), &RecordCopyEvent));
  EXPECT_EQ(4, CountKind(kFileCopied));
  // Exactly one event per copied file and nothing else.
  EXPECT_EQ(4u, g_events.size());
  EXPECT_EQ(Snapshot(folder_.Path(L"src")), Snapshot(destination));
  // Only files are copied, so the empty source folder has no copy.
  EXPECT_FALSE(test::Exists(folder_.Path(L"dst\\empty")));  // only files are copied
  // A backslash is placed between the destination and each file name, so no "dsta.txt" appears.
  EXPECT_FALSE(test::Exists(folder_.Path(L"dsta.txt")));
}

TEST_F(FileTreeTest, CopyTreeEachCopiesEveryFile) {
  const std::wstring source = folder_.Path(L"src");
  const std::wstring destination = folder_.Path(L"dst\\");
  // CopyTreeEach gives the same result with the trailing-backslash destination form.
  EXPECT_EQ(1, CopyTreeEach(source.c_str(), destination.c_str(), &RecordCopyEvent));
  EXPECT_EQ(4, CountKind(kFileCopied));
  EXPECT_EQ(Snapshot(source), Snapshot(folder_.Path(L"dst")));
}

TEST_F(FileTreeTest, CopyOfAMissingSourceFails) {
  const std::wstring destination = folder_.Path(L"dst");
  EXPECT_EQ(0, CopyTree(folder_.Path(L"none").c_str(), destination.c_str(), &RecordCopyEvent));
  EXPECT_EQ(0, CopyTreeEach(folder_.Path(L"none").c_str(), destination.c_str(), &RecordCopyEvent));
  // Each failed call reports one unlisted-source event and nothing else, and the destination is
  // never created.
  EXPECT_EQ(2, CountKind(kCopySourceUnlisted));
  EXPECT_EQ(2u, g_events.size());
  EXPECT_FALSE(test::Exists(destination));
}

}  // namespace
}  // namespace setup
