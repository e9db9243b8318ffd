/*
 * Tests recursive listing, deletion of folder contents, removal of whole trees and the two tree
 * copies against a fixture tree. The tree is src with sub, sub\deeper and an empty folder, plus
 * four files. The observers are plain function pointers with no context argument, so they append
 * (kind, path) pairs to the global g_events, which SetUp clears and the CountKind helper tallies.
 * FileTreeLinkTest adds a folder link from src\sub to a folder outside the tree. With it, the
 * tests check that deletion walks remove the link without emptying its target. Several tests also
 * check the event counts, because the observers report per file, per level or per failure.
 */
#include "util/file_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "testutil/folder_link.h"
#include "testutil/test_files.h"

namespace setup {
namespace {

// Observers are plain functions; they record into these.
std::vector<std::pair<int, std::wstring>> g_events;

// Records only the kind and path; the find data passed along is ignored.
void RecordListEvent(int kind, const wchar_t* path, const WIN32_FIND_DATAW*) {
  g_events.emplace_back(kind, path);
}
void RecordDeleteEvent(int kind, const wchar_t* path) {
  g_events.emplace_back(kind, path);
}
// Records the destination path, so the events show where each file went.
void RecordCopyEvent(int kind, const wchar_t*, const wchar_t* destination) {
  g_events.emplace_back(kind, destination);
}

int CountKind(int kind) {
  return static_cast<int>(std::count_if(g_events.begin(), g_events.end(),
                                        [kind](const auto& e) { return e.first == kind; }));
}

class FileTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // g_events is global and outlives each fixture, so it is cleared before each test.
    g_events.clear();
    for (const wchar_t* dir : {L"src", L"src\\sub", L"src\\sub\\deeper", L"src\\empty"}) {
      ASSERT_TRUE(::CreateDirectoryW((folder_ / dir).c_str(), nullptr));
    }
    // The seed grows per file, giving sizes of 700, 1400, 2100 and 2800 bytes with different
    // contents. A file copied under the wrong name therefore shows up in the comparisons.
    unsigned seed = 1;
    for (const wchar_t* file :
         {L"src\\a.txt", L"src\\sub\\b.bin", L"src\\sub\\deeper\\c.dat", L"src\\z.txt"}) {
      ASSERT_TRUE(testutil::WriteBytes(folder_ / file, testutil::SampleBytes(700 * seed, seed)));
      ++seed;
    }
  }

  testutil::TempFolder folder_;
};

TEST_F(FileTreeTest, ListsEveryFileOnceAndNoFolders) {
  const std::wstring source = folder_ / L"src";
  ListedFiles files;
  ASSERT_EQ(1, ListFilesRecursive(source.c_str(), &files, &RecordListEvent));
  std::vector<std::wstring> paths;
  for (const ListedFile& file : files) {
    paths.push_back(file.path);
    // The listing holds only files: no entry carries the directory attribute.
    EXPECT_EQ(0u, file.findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) << file.path;
    EXPECT_NE(nullptr, wcsstr(file.path, file.findData.cFileName)) << file.path;
    // Records are stored as they are: nothing but zeros after the path.
    for (size_t i = wcslen(file.path); i < kMaxPathChars; ++i) ASSERT_EQ(L'\0', file.path[i]);
  }
  // Sorting a copy compares the set of paths without depending on the order in which the system
  // enumerates them.
  std::vector<std::wstring> sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ((std::vector<std::wstring>{source + L"\\a.txt", source + L"\\sub\\b.bin",
                                       source + L"\\sub\\deeper\\c.dat", source + L"\\z.txt"}),
            sorted);
  // The subfolder's files stand together, where the subfolder was met.
  const auto first = std::find(paths.begin(), paths.end(), source + L"\\sub\\b.bin");
  const auto deeper = std::find(paths.begin(), paths.end(), source + L"\\sub\\deeper\\c.dat");
  // b.bin and c.dat come from sub and its subfolder deeper, so they must sit next to each other in
  // the list.
  EXPECT_EQ(1, std::abs(static_cast<int>(first - deeper)));
  // Reported at every level a file passes: a.txt and z.txt once, b.bin twice, c.dat
  // three times.
  EXPECT_EQ(7, CountKind(kFileListed));
  // Seven events in total means the listing reported nothing other than kFileListed.
  EXPECT_EQ(7u, g_events.size());
}

TEST_F(FileTreeTest, ListingAMissingFolderFails) {
  ListedFiles files;
  // A missing folder fails, leaves the list empty and is reported once as kListFolderMissing.
  EXPECT_EQ(0, ListFilesRecursive((folder_ / L"none\\").c_str(), &files, &RecordListEvent));
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(1, CountKind(kListFolderMissing));
  // A null observer is accepted; the failure is still returned.
  EXPECT_EQ(0, ListFilesRecursive((folder_ / L"none").c_str(), &files, nullptr));
}

TEST_F(FileTreeTest, DeleteFolderContentsLeavesTheFolderAndReadOnlyFiles) {
  const std::wstring source = folder_ / L"src";
  const std::wstring locked = folder_ / L"src\\sub\\deeper\\c.dat";
  // Making c.dat read-only keeps it, and so deeper and sub, from being removed.
  ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(
      1, DeleteFolderContents(source.c_str(), static_cast<int>(source.size()), &RecordDeleteEvent));
  EXPECT_TRUE(testutil::IsFolder(source));
  EXPECT_TRUE(testutil::PathExists(locked));
  EXPECT_FALSE(testutil::PathExists(folder_ / L"src\\a.txt"));
  EXPECT_FALSE(testutil::PathExists(folder_ / L"src\\z.txt"));
  EXPECT_FALSE(testutil::PathExists(folder_ / L"src\\sub\\b.bin"));
  EXPECT_FALSE(testutil::PathExists(folder_ / L"src\\empty"));
  // Four kDeletingFile events: one for each of a.txt, z.txt, b.bin and c.dat, even though c.dat
  // survives. Three kRemovingSubfolder events: sub, deeper and empty, even though only empty goes.
  // The call still returns 1.
  EXPECT_EQ(4, CountKind(kDeletingFile));
  EXPECT_EQ(3, CountKind(kRemovingSubfolder));

  // A folder that does not exist gives 0.
  EXPECT_EQ(0, DeleteFolderContents((folder_ / L"none").c_str(), 200, nullptr));
}

// Deletion walks meet a link to a folder outside their tree: the link goes (where the
// system lets it: Wine keeps a host link), what it points to keeps its files.
class FileTreeLinkTest : public FileTreeTest {
 protected:
  void SetUp() override {
    FileTreeTest::SetUp();
    ASSERT_TRUE(::CreateDirectoryW(outside_.c_str(), nullptr));
    ASSERT_TRUE(testutil::WriteBytes(outside_ + L"\\keep.txt", {'k'}));
    ::SetFileAttributesW((outside_ + L"\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    link_.emplace(folder_ / L"src\\sub\\link", outside_);
    // Without a folder link there is nothing to test, so SetUp fails here.
    ASSERT_TRUE(link_->made()) << "no folder link could be made";
  }

  // folder_ belongs to the base class, so it is built before this member reads it.
  const std::wstring outside_ = folder_ / L"outside";
  // The optional lets the link be made in SetUp, after the folders exist. Because it is a member
  // of the derived class, it is destroyed before the base's folder_.
  std::optional<testutil::FolderLink> link_;
};

TEST_F(FileTreeLinkTest, DeleteFolderContentsDoesNotFollowFolderLinks) {
  const std::wstring source = folder_ / L"src";
  // The walk still reports success, and the file behind the link keeps existing.
  EXPECT_EQ(1, DeleteFolderContents(source.c_str(), static_cast<int>(source.size()), nullptr));
  EXPECT_TRUE(testutil::PathExists(outside_ + L"\\keep.txt"));
  EXPECT_FALSE(testutil::PathExists(folder_ / L"src\\a.txt"));
}

TEST_F(FileTreeLinkTest, RemoveFolderTreeDoesNotFollowFolderLinks) {
  RemoveFolderTree((folder_ / L"src\\").c_str());
  EXPECT_TRUE(testutil::PathExists(outside_ + L"\\keep.txt"));
  EXPECT_TRUE(testutil::IsFolder(outside_));
  for (const wchar_t* file : {L"src\\a.txt", L"src\\sub\\b.bin", L"src\\sub\\deeper\\c.dat"}) {
    EXPECT_FALSE(testutil::PathExists(folder_ / file)) << file;
  }
  if (!link_->made()) {
    EXPECT_FALSE(testutil::PathExists(folder_ / L"src"));
  }
}

// A root that is itself a link goes as a link.
TEST_F(FileTreeLinkTest, RemoveFolderTreeOfALinkLeavesItsTarget) {
  // Removing a tree whose root is the link itself leaves the target's file in place.
  RemoveFolderTree((folder_ / L"src\\sub\\link").c_str());
  EXPECT_TRUE(testutil::PathExists(outside_ + L"\\keep.txt"));
}

TEST_F(FileTreeTest, RemoveFolderTreeRemovesReadOnlyFilesAndFolders) {
  const std::wstring locked = folder_ / L"src\\sub\\deeper\\c.dat";
  ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  // A read-only file and a read-only folder do not stop the removal of the whole tree.
  ASSERT_TRUE(::SetFileAttributesW((folder_ / L"src\\empty").c_str(), FILE_ATTRIBUTE_READONLY));
  RemoveFolderTree((folder_ / L"src").c_str());
  EXPECT_FALSE(testutil::PathExists(folder_ / L"src"));
  // Nothing there, or not a folder: nothing to do.
  RemoveFolderTree((folder_ / L"src").c_str());
  ASSERT_TRUE(testutil::WriteBytes(folder_ / L"file", "f"));
  // A path that names a file is left alone.
  RemoveFolderTree((folder_ / L"file").c_str());
  EXPECT_TRUE(testutil::PathExists(folder_ / L"file"));
}

TEST_F(FileTreeTest, CopyTreeCopiesEveryFileAndTellsOncePerFile) {
  // The source with a backslash and the destination without: both forms are folders.
  const std::wstring source = folder_ / L"src\\";
  const std::wstring destination = folder_ / L"dst";
  EXPECT_EQ(1, CopyTree(source.c_str(), destination.c_str(), &RecordCopyEvent));
  EXPECT_EQ(4, CountKind(kFileCopied));
  // Four events in total means one kFileCopied per file and nothing else.
  EXPECT_EQ(4u, g_events.size());
  EXPECT_EQ(testutil::ReadTree(folder_ / L"src\\"), testutil::ReadTree(destination + L"\\"));
  // Only files are copied, so the empty folder has no counterpart in dst.
  EXPECT_FALSE(testutil::PathExists(folder_ / L"dst\\empty"));  // only files are copied
  // Shows that a separator is put between "dst" and each relative path; joining them without one
  // would produce dsta.txt.
  EXPECT_FALSE(testutil::PathExists(folder_ / L"dsta.txt"));
}

TEST_F(FileTreeTest, CopyTreeEachCopiesEveryFile) {
  const std::wstring source = folder_ / L"src";
  const std::wstring destination = folder_ / L"dst\\";
  // CopyTreeEach gets the reverse forms: a source without a trailing backslash and a destination
  // with one.
  EXPECT_EQ(1, CopyTreeEach(source.c_str(), destination.c_str(), &RecordCopyEvent));
  EXPECT_EQ(4, CountKind(kFileCopied));
  EXPECT_EQ(testutil::ReadTree(source + L"\\"), testutil::ReadTree(folder_ / L"dst\\"));
}

TEST_F(FileTreeTest, CopyOfAMissingSourceFails) {
  const std::wstring destination = folder_ / L"dst";
  EXPECT_EQ(0, CopyTree((folder_ / L"none").c_str(), destination.c_str(), &RecordCopyEvent));
  EXPECT_EQ(0, CopyTreeEach((folder_ / L"none").c_str(), destination.c_str(), &RecordCopyEvent));
  // Each copy reports the unlisted source exactly once, and g_events.size() confirms it reports
  // nothing else. Neither copy creates the destination.
  EXPECT_EQ(2, CountKind(kCopySourceUnlisted));
  EXPECT_EQ(2u, g_events.size());
  EXPECT_FALSE(testutil::PathExists(destination));
}

// A subfolder that cannot be listed to its end (here: a file whose path is too long for
// the installer) fails the copy, but every file that was listed is copied.
TEST_F(FileTreeTest, CopyOfAPartlyListedSourceCopiesWhatWasListedAndFails) {
  const std::wstring source = folder_ / L"src\\";
  // With kMaxPathChars at 260, too_long pads its file name with 'f' so that the whole path is one
  // character longer than kMaxPathChars: 261 characters.
  const std::wstring deep_folder = source + L"sub\\" + std::wstring(120, L'd');
  const std::wstring too_long =
      deep_folder + L"\\" +
      std::wstring(kMaxPathChars, L'f').substr(0, kMaxPathChars - deep_folder.size());
  // Windows removes paths this long only through the long-path prefix, which the
  // temporary folder's own cleanup does not use.
  struct LongPathOwner {
    std::wstring file;
    std::wstring folder;
    // This local is destroyed at the end of the test body, before the fixture's folder is torn
    // down, so the long entries are already gone by then.
    ~LongPathOwner() {
      ::DeleteFileW((L"\\\\?\\" + file).c_str());
      ::RemoveDirectoryW((L"\\\\?\\" + folder).c_str());
    }
  } long_paths{too_long, deep_folder};
  // Both the folder and the file are made through the "\\?\" prefix, because without it Windows
  // refuses paths this long.
  ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + deep_folder).c_str(), nullptr));
  ASSERT_TRUE(testutil::WriteBytes(L"\\\\?\\" + too_long, "x"));
  ASSERT_GE(too_long.size(), static_cast<size_t>(kMaxPathChars));

  struct Case {
    const wchar_t* name;
    int (*copy)(const wchar_t*, const wchar_t*, CopyObserver);
  };
  // Both copies read the same source into separate destinations named tree and each, and g_events
  // is cleared before each run.
  for (const Case& test : {Case{L"tree", &CopyTree}, Case{L"each", &CopyTreeEach}}) {
    SCOPED_TRACE(std::string(test.name, test.name + wcslen(test.name)));
    g_events.clear();
    const std::wstring destination = folder_ / test.name;
    EXPECT_EQ(0, test.copy(source.c_str(), destination.c_str(), &RecordCopyEvent));
    // The four ordinary files are copied and the overlong one is only reported, yet the call
    // returns 0.
    EXPECT_EQ(4, CountKind(kFileCopied));
    EXPECT_EQ(1, CountKind(kCopySourceUnlisted));
    for (const wchar_t* file : {L"\\a.txt", L"\\sub\\b.bin", L"\\sub\\deeper\\c.dat", L"\\z.txt"}) {
      // `file + 1` skips the leading backslash, because `source` already ends in one.
      EXPECT_EQ(testutil::ReadBytes(source + (file + 1)), testutil::ReadBytes(destination + file))
          << file;
    }
  }
}

}  // namespace
}  // namespace setup
