/*
 * Tests the combined store against archives built by the real 7z.exe: creating a missing store,
 * prefix-key fetches, foreign and short markers, commits, removal of work files, and refusal of
 * overlong paths. The fixture builds a store by writing files into a temp folder, archiving them
 * with 7z.exe and putting a marker in front. WorkFolder names the temp subfolder where the store's
 * work files appear, which the removal tests list before and after use.
 */
#include "payload/storage/combined_storage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "testutil/folder_link.h"
#include "util/path_length.h"

namespace setup {
namespace {

using testutil::ListTree;
using testutil::PathExists;
using testutil::ReadBytes;
using testutil::RunSevenZipTool;
using testutil::TempFolder;
using testutil::WriteBytes;

// Built with an explicit length so the trailing zero byte is part of the 11-byte marker; a plain
// string would stop before it.
const std::string kMarker(kStoreMarker, kStoreMarkerSize);
// The length is given so the six bytes are taken exactly, including any that a plain literal would
// mis-terminate.
const std::string kSevenZipSignature("7z\xBC\xAF\x27\x1C", 6);

// Where the store keeps its work files while open.
std::wstring WorkFolder() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  // The subfolder name is used as it stands, under the user's temp path.
  return std::wstring(temp) + L"Z9HJ815\\";
}

class CombinedStorageTest : public ::testing::Test {
 protected:
  // A store file: `marker` followed by a 7z archive of `files` made by the real 7z.exe.
  std::wstring MakeStore(const std::string& marker,
                         const std::vector<std::pair<std::wstring, std::string>>& files,
                         bool read_only_items = false) {
    // Items are archived from inside this folder so their archive paths are the bare file names
    // that serve as keys.
    const std::wstring source = temp_ / L"items\\";
    EXPECT_TRUE(testutil::MakeFolders(source));
    std::wstring names;
    for (const auto& file : files) {
      EXPECT_TRUE(WriteBytes(source + file.first, file.second));
      if (read_only_items)
        ::SetFileAttributesW((source + file.first).c_str(), FILE_ATTRIBUTE_READONLY);
      // Names are joined with spaces and no quotes, so test file names must not contain spaces.
      names += L" " + file.first;
    }
    const std::wstring archive = temp_ / L"items.7z";
    EXPECT_EQ(RunSevenZipTool(L"a -t7z \"" + archive + L"\"" + names, source).exit_code, 0u);
    const std::wstring store = temp_ / L"store.bin";
    // The store is the marker bytes followed directly by the archive bytes; any 11-character
    // marker lines up the same way.
    EXPECT_TRUE(WriteBytes(store, marker + ReadBytes(archive)));
    return store;
  }

  std::wstring dll_ = testutil::SevenZipDllPath();
  TempFolder temp_;
  testutil::PrivateTempFolder private_temp_{temp_ / L"tmp\\"};
};

TEST_F(CombinedStorageTest, AMissingStoreOpensAsTheMarkerAndCommitsToTheEmptyStore) {
  const std::wstring store = temp_ / L"new\\store.bin";
  // As on a machine where no work file was ever made.
  testutil::DeleteTree(WorkFolder());
  {
    CCombinedStorage storage(store.c_str(), dll_.c_str());
    ASSERT_EQ(storage.Open(), 1);
    // Open of a missing store writes exactly the 11 marker bytes and nothing else.
    EXPECT_EQ(ReadBytes(store), kMarker);
    // A second Open answers 1 from the cached state.
    EXPECT_EQ(storage.Open(), 1);
    ASSERT_EQ(storage.Commit(), 1);
  }
  const std::string bytes = ReadBytes(store);
  // 43 bytes are the 11 marker bytes plus the 32 bytes of an empty archive.
  ASSERT_EQ(bytes.size(), 43u);
  EXPECT_EQ(bytes.substr(0, 11), kMarker);
  EXPECT_EQ(bytes.substr(11, 6), kSevenZipSignature);

  // The empty store holds nothing to fetch.
  CCombinedStorage reopened(store.c_str(), dll_.c_str());
  // An empty key matches any staged file, so 0 here shows nothing was extracted.
  EXPECT_EQ(reopened.Fetch((temp_ / L"fetched").c_str(), L""), 0);
  EXPECT_FALSE(PathExists(temp_ / L"fetched"));
}

TEST_F(CombinedStorageTest, FetchesTheFirstItemWhoseNameStartsWithTheKey) {
  const std::wstring store =
      MakeStore(kMarker, {{L"logo.png", "png bytes"}, {L"license.txt", "terms"}});
  CCombinedStorage storage(store.c_str(), dll_.c_str());
  // "lic" is a prefix of license.txt only, so logo.png is passed over.
  ASSERT_EQ(storage.Fetch((temp_ / L"a.out").c_str(), L"lic"), 1);
  EXPECT_EQ(ReadBytes(temp_ / L"a.out"), "terms");
  // Every fetch extracts anew; keys compare case-sensitively.
  ASSERT_EQ(storage.Fetch((temp_ / L"b.out").c_str(), L"logo.png"), 1);
  EXPECT_EQ(ReadBytes(temp_ / L"b.out"), "png bytes");
  // Upper case does not match "logo.png", and a key longer than the name fails at the name's end.
  EXPECT_EQ(storage.Fetch((temp_ / L"c.out").c_str(), L"LOGO"), 0);
  EXPECT_EQ(storage.Fetch((temp_ / L"c.out").c_str(), L"logo.png.bak"), 0);
  EXPECT_FALSE(PathExists(temp_ / L"c.out"));
  // The store file is only read.
  EXPECT_EQ(ReadBytes(store).substr(0, 11), kMarker);
}

TEST_F(CombinedStorageTest, AForeignMarkerIsSkippedLikeAnyOther) {
  // "NOT-A-MARK!" is exactly 11 characters, so the archive still begins at byte 11 and the
  // marker's content is never checked.
  const std::wstring store = MakeStore("NOT-A-MARK!", {{L"key1", "first value"}});
  CCombinedStorage storage(store.c_str(), dll_.c_str());
  ASSERT_EQ(storage.Fetch((temp_ / L"out.bin").c_str(), L"key"), 1);
  EXPECT_EQ(ReadBytes(temp_ / L"out.bin"), "first value");
}

TEST_F(CombinedStorageTest, AStoreWithoutAnArchiveOpensButFetchesNothing) {
  // The first content is shorter than the marker and makes no work file; the second has a marker
  // followed by bytes that are not an archive. Both open, fetch nothing and leave the store
  // unchanged.
  for (const std::string& content : {std::string("short"), kMarker + "garbage, not 7z"}) {
    const std::wstring store = temp_ / L"odd.bin";
    ASSERT_TRUE(WriteBytes(store, content));
    CCombinedStorage storage(store.c_str(), dll_.c_str());
    EXPECT_EQ(storage.Open(), 1);
    EXPECT_EQ(storage.Fetch((temp_ / L"out.bin").c_str(), L""), 0);
    EXPECT_EQ(ReadBytes(store), content);
  }
}

TEST_F(CombinedStorageTest, ACommitRewritesOnlyTheArchivePartAndDropsTheOldItems) {
  const std::wstring store = MakeStore("NOT-A-MARK!", {{L"old", "old value"}});
  {
    CCombinedStorage storage(store.c_str(), dll_.c_str());
    // Commit opens the store itself; with no items queued, the rebuilt archive is empty and the
    // old item is dropped.
    ASSERT_EQ(storage.Commit(), 1);
  }
  const std::string bytes = ReadBytes(store);
  EXPECT_EQ(bytes.size(), 43u);
  // The foreign marker survives because Commit only writes from byte 11 on.
  EXPECT_EQ(bytes.substr(0, 11), "NOT-A-MARK!");
}

TEST_F(CombinedStorageTest, DestructionRemovesTheWorkFilesButNotTheStore) {
  // Stored read-only, so the staged copies are read-only too.
  const std::wstring store = MakeStore(kMarker, {{L"item", "value"}}, true);
  ::CreateDirectoryW(WorkFolder().c_str(), nullptr);
  const std::vector<std::wstring> before = ListTree(WorkFolder());
  {
    CCombinedStorage storage(store.c_str(), dll_.c_str());
    ASSERT_EQ(storage.Fetch((temp_ / L"out.bin").c_str(), L"item"), 1);
    // While the store is alive its work file and staging folder are present.
    EXPECT_NE(ListTree(WorkFolder()), before);
  }
  EXPECT_EQ(ListTree(WorkFolder()), before);
  EXPECT_TRUE(PathExists(store));
  // Nothing was opened, so nothing is named or removed.
  { CCombinedStorage idle(store.c_str(), dll_.c_str()); }
  EXPECT_EQ(ListTree(WorkFolder()), before);
}

// The staging folder is removed without leaving it: a folder link found there goes, what
// it points to stays.
TEST_F(CombinedStorageTest, DestructionDoesNotFollowFolderLinksOutOfTheStagingFolder) {
  const std::wstring store = MakeStore(kMarker, {{L"item", "value"}}, true);
  const std::wstring outside = temp_ / L"outside\\";
  ASSERT_TRUE(testutil::MakeFolders(outside));
  ASSERT_TRUE(WriteBytes(outside + L"keep.txt", "keep"));
  std::optional<testutil::FolderLink> link;  // outlives the store
  {
    CCombinedStorage storage(store.c_str(), dll_.c_str());
    ASSERT_EQ(storage.Fetch((temp_ / L"out.bin").c_str(), L"item"), 1);
    std::wstring staging;
    for (const std::wstring& entry : ListTree(WorkFolder())) {
      // The staged item's entry reveals the staging folder: cutting the 4 characters of "item"
      // keeps the backslash, so "ab\item" gives "ab\".
      if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, L"\\item") == 0) {
        staging = WorkFolder() + entry.substr(0, entry.size() - 4);
      }
    }
    ASSERT_FALSE(staging.empty());
    // The link is made inside the staging folder and points at the outside folder, and it outlives
    // the store.
    link.emplace(staging + L"link", outside);
    ASSERT_TRUE(link->made()) << "no folder link could be made";
  }
  // The outside file is still there after the staging folder was removed.
  EXPECT_EQ(ReadBytes(outside + L"keep.txt"), "keep");
}

// Paths that do not fit the installer's buffers are refused whole, never cut.
TEST_F(CombinedStorageTest, PathsTooLongForTheBuffersAreRefusedNotCut) {
  // Cut to 259 characters, this would be a store in a new folder "aaa...".
  const std::wstring long_store =
      temp_ / (std::wstring(200, L'a') + L"\\" + std::wstring(120, L'b'));
  // Guards that the path really exceeds the buffers, so the refusal is tested and not a short
  // path.
  ASSERT_GE(long_store.size(), static_cast<size_t>(kMaxPathChars));
  // The library path is made too long by a full buffer's worth of characters.
  const std::wstring long_dll = dll_ + std::wstring(kMaxPathChars, L'x');
  const std::wstring store = MakeStore(kMarker, {{L"item", "value"}});
  // Comparing listings before and after shows no folder or file was made, not even under a cut
  // path.
  const std::vector<std::wstring> before = ListTree(temp_.path());
  struct Case {
    const wchar_t* store;
    const wchar_t* library;
  };
  for (const Case& c :
       {Case{long_store.c_str(), dll_.c_str()}, Case{store.c_str(), long_dll.c_str()}}) {
    CCombinedStorage storage(c.store, c.library);
    // With a refused path every operation answers 0, including Fetch and Commit, which call Open.
    EXPECT_EQ(storage.Open(), 0);
    EXPECT_EQ(storage.Fetch((temp_ / L"out.bin").c_str(), L"item"), 0);
    EXPECT_EQ(storage.Commit(), 0);
  }
  EXPECT_EQ(ListTree(temp_.path()), before);
}

}  // namespace
}  // namespace setup
