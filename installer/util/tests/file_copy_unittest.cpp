/*
 * Runs one parameterized suite against two copy functions, CopyFileChunked and CopyFileMapped,
 * which each take a source and a destination path and return 1 or 0. gtest builds a new fixture
 * for every test and case, so each run works in its own temporary folder. The cases cover sizes
 * that leave a partial last block, empty and missing sources, a destination held open by another
 * handle, and copying a file onto itself under two spellings. The instantiation at the end names
 * each run after its CopyCase, so a failure shows which copy function broke.
 */
#include "util/file_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil/test_files.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

using CopyFunction = int (*)(const wchar_t*, const wchar_t*);

// Pairs a display name with the function under test; the name becomes the test-name suffix through
// the lambda in the instantiation.
struct CopyCase {
  const char* name;
  CopyFunction copy;
};

class FileCopyTest : public ::testing::TestWithParam<CopyCase> {
 protected:
  testutil::TempFolder folder_;
};

// Sizes around the chunk size, so a misplaced or dropped last chunk shows.
TEST_P(FileCopyTest, CopiesBytesIntoANewFolder) {
  // The three sizes are 1 byte, exactly 1024 bytes, and 3589 bytes, which is three 1024-byte
  // blocks plus a 517-byte remainder.
  for (size_t size : {size_t{1}, size_t{1024}, size_t{3 * 1024 + 517}}) {
    const std::wstring source = folder_ / L"source.bin";
    // Each size gets its own destination, such as out1024\deeper\copy.bin. Neither folder exists
    // yet, so the copy must create both levels, and a file left by an earlier size cannot satisfy
    // the check.
    const std::wstring destination =
        (folder_ / L"out" + std::to_wstring(size) + L"\\deeper\\copy.bin");
    const std::string bytes = testutil::SampleBytes(size, 7);
    ASSERT_TRUE(testutil::WriteBytes(source, bytes));
    EXPECT_EQ(1, GetParam().copy(source.c_str(), destination.c_str()));
    bool found = false;
    // `found` separates an absent destination from an empty one, which matters for the
    // empty-source cases below.
    EXPECT_EQ(bytes, testutil::ReadBytes(destination, &found)) << size;
    EXPECT_TRUE(found) << size;
  }
}

TEST_P(FileCopyTest, EmptySourceGivesEmptyDestination) {
  const std::wstring source = folder_ / L"empty.bin";
  const std::wstring destination = folder_ / L"copy.bin";
  ASSERT_TRUE(testutil::WriteBytes(source, {}));
  EXPECT_EQ(1, GetParam().copy(source.c_str(), destination.c_str()));
  bool found = false;
  EXPECT_TRUE(testutil::ReadBytes(destination, &found).empty());
  EXPECT_TRUE(found);
}

// The source is created empty by the open-for-read rule, and so is the copy.
TEST_P(FileCopyTest, MissingSourceInAnExistingFolderLeavesTwoEmptyFiles) {
  const std::wstring source = folder_ / L"missing.bin";
  const std::wstring destination = folder_ / L"copy.bin";
  // The copy still reports 1 here, and both paths end up as existing, empty files.
  EXPECT_EQ(1, GetParam().copy(source.c_str(), destination.c_str()));
  bool source_found = false;
  bool destination_found = false;
  EXPECT_TRUE(testutil::ReadBytes(source, &source_found).empty());
  EXPECT_TRUE(testutil::ReadBytes(destination, &destination_found).empty());
  EXPECT_TRUE(source_found);
  EXPECT_TRUE(destination_found);
}

TEST_P(FileCopyTest, SourceInAMissingFolderCopiesNothing) {
  const std::wstring destination = folder_ / L"copy.bin";
  // When the source's folder is missing, the copy still returns 1, but it creates neither that
  // folder nor the destination.
  EXPECT_EQ(1, GetParam().copy((folder_ / L"none\\x.bin").c_str(), destination.c_str()));
  EXPECT_FALSE(testutil::PathExists(folder_ / L"none"));
  EXPECT_FALSE(testutil::PathExists(destination));
  // A null path on either side is refused with 0.
  EXPECT_EQ(0, GetParam().copy(nullptr, destination.c_str()));
  EXPECT_EQ(0, GetParam().copy(destination.c_str(), nullptr));
}

// A longer destination that cannot be deleted (another writer holds it without delete
// sharing) is reused: its old tail must not survive behind the new bytes.
TEST_P(FileCopyTest, ReusedDestinationLosesItsOldTail) {
  const std::wstring source = folder_ / L"source.bin";
  const std::wstring destination = folder_ / L"copy.bin";
  const std::string bytes = testutil::SampleBytes(1500, 3);
  ASSERT_TRUE(testutil::WriteBytes(source, bytes));
  ASSERT_TRUE(testutil::WriteBytes(destination, testutil::SampleBytes(5000, 9)));
  // The holder has write access and read/write sharing but no FILE_SHARE_DELETE. The 5000-byte
  // destination therefore cannot be deleted, and the 1500 new bytes must replace all of it.
  win::ScopedHandle holder(::CreateFileW(destination.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         0, nullptr));
  ASSERT_TRUE(holder.valid());
  EXPECT_EQ(1, GetParam().copy(source.c_str(), destination.c_str()));
  // The holder is closed before the check, so the destination is read with no other handle open on
  // it.
  holder.reset();
  EXPECT_EQ(bytes, testutil::ReadBytes(destination));
}

// Copying a file onto itself must not empty it on the way.
TEST_P(FileCopyTest, CopyOntoItselfKeepsTheBytes) {
  const std::wstring path = folder_ / L"same.bin";
  const std::string bytes = testutil::SampleBytes(2500, 5);
  ASSERT_TRUE(testutil::WriteBytes(path, bytes));
  EXPECT_EQ(1, GetParam().copy(path.c_str(), path.c_str()));
  EXPECT_EQ(bytes, testutil::ReadBytes(path));
  // The dot segment and the upper case name the same file on a case-insensitive file system, so a
  // plain string comparison of the two paths would not show that they are one file.
  const std::wstring other_spelling = folder_ / L".\\SAME.BIN";
  EXPECT_EQ(1, GetParam().copy(path.c_str(), other_spelling.c_str()));
  EXPECT_EQ(bytes, testutil::ReadBytes(path));
}

INSTANTIATE_TEST_SUITE_P(BothCopies, FileCopyTest,
                         ::testing::Values(CopyCase{"Chunked", &CopyFileChunked},
                                           CopyCase{"Mapped", &CopyFileMapped}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace setup
