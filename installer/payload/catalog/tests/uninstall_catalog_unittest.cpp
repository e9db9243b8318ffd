/*
 * Exercises writing and reading the uninstall catalog against real temporary folders. The tests
 * check record content through the record type and, separately, through raw byte offsets. They
 * also cover the size limit that refuses a huge catalog while still walking it, truncation of an
 * older, longer catalog, ignored partial trailing records, and termination of text that arrives
 * unterminated.
 */
#include "payload/catalog/uninstall_catalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "payload/combined/tests/combined_test_support.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace setup {
namespace {

using testutil::ReadBytes;
using testutil::TempFolder;
using testutil::Tree;
using testutil::WriteBytes;

const Tree& InstalledTree() {
  // Four files, one of them empty, so a catalog of this folder is 4 × 1112 = 4448 bytes.
  static const Tree tree = {
      {L"Lumeno.exe", std::string(5000, 'x')},
      {L"Uninst.exe", "u"},
      {L"res\\lang\\quenta_us.dll", "lang"},
      {L"res\\empty.cfg", ""},
  };
  return tree;
}

// Builds one stored record by hand: zero-filled, with the given path and name and a low size of 3.
std::string RecordBytes(const std::wstring& path, const std::wstring& name) {
  CatalogRecord record;
  std::memset(&record, 0, sizeof(record));
  std::wcsncpy(record.path, path.c_str(), kMaxPathChars);
  std::wcsncpy(record.findData.cFileName, name.c_str(), MAX_PATH);
  record.findData.nFileSizeLow = 3;
  return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

class UninstallCatalogTest : public ::testing::Test {
 protected:
  std::wstring MakeInstalled() {
    const std::wstring root = temp_ / L"installed\\";
    // This empty folder tree must produce no records; the record count checks stay at four.
    testutil::MakeFolders(root + L"unused\\empty\\");  // empty folders are not recorded
    testutil::WriteTree(root, InstalledTree());
    return root;
  }

  TempFolder temp_;
};

TEST_F(UninstallCatalogTest, OneRecordPerFileWithRelativePathAndFindData) {
  const std::wstring installed = MakeInstalled();
  // This destination does not exist yet, so the write must create the nested folders itself.
  const std::wstring destination = temp_ / L"catalog\\new\\";
  ASSERT_EQ(WriteUninstallCatalog(installed.c_str(), destination.c_str()), 1);
  const std::string bytes = ReadBytes(destination + kUninstallCatalogName);
  EXPECT_EQ(bytes.size(), InstalledTree().size() * 1112);

  CatalogRecords records;
  ASSERT_EQ(ReadUninstallCatalog(destination.c_str(), &records), 1);
  ASSERT_EQ(records.size(), InstalledTree().size());
  std::map<std::wstring, const CatalogRecord*> by_path;
  // Records are looked up by relative path, so their order in the file does not matter.
  for (const CatalogRecord& record : records) by_path[record.path] = &record;
  for (const auto& file : InstalledTree()) {
    SCOPED_TRACE(file.first);
    ASSERT_EQ(by_path.count(file.first), 1u);
    const WIN32_FIND_DATAW& found = by_path[file.first]->findData;
    EXPECT_EQ(found.nFileSizeLow, file.second.size());
    EXPECT_EQ(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    const std::wstring name = file.first.substr(file.first.find_last_of(L'\\') + 1);
    EXPECT_EQ(std::wstring(found.cFileName), name);
  }
  // The stored path field is zero-filled behind the text.
  const std::size_t length = std::wcslen(records[0].path);
  for (std::size_t i = length; i < kMaxPathChars; ++i) ASSERT_EQ(records[0].path[i], L'\0');
}

std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  // Assembles a little-endian value: bytes 01 02 03 04 give 0x04030201.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::uint64_t U64At(const std::string& bytes, std::size_t offset) {
  // Low word first, then high word, matching how a FILETIME is stored.
  return (std::uint64_t{U32At(bytes, offset + 4)} << 32) | U32At(bytes, offset);
}

std::wstring TextAt(const std::string& bytes, std::size_t offset, std::size_t chars) {
  std::wstring text;
  for (std::size_t i = 0; i < chars; ++i) {
    // Joins two little-endian bytes into one UTF-16 unit; stops at the first zero or after `chars`
    // units.
    const wchar_t c =
        static_cast<wchar_t>(static_cast<unsigned char>(bytes[offset + 2 * i]) |
                             static_cast<unsigned char>(bytes[offset + 2 * i + 1]) << 8);
    if (c == L'\0') break;
    text += c;
  }
  return text;
}

// The stored layout read by byte offsets, against what the file system says about each
// file, without the program's own record type.
TEST_F(UninstallCatalogTest, RecordLayoutByOffsets) {
  const std::wstring installed = MakeInstalled();
  ASSERT_EQ(WriteUninstallCatalog(installed.c_str(), temp_.path().c_str()), 1);
  const std::string bytes = ReadBytes(temp_ / kUninstallCatalogName);
  ASSERT_EQ(bytes.size(), InstalledTree().size() * 1112);
  std::set<std::wstring> seen;
  for (std::size_t at = 0; at < bytes.size(); at += 1112) {
    const std::wstring path = TextAt(bytes, at, 260);
    SCOPED_TRACE(path);
    ASSERT_EQ(InstalledTree().count(path), 1u);
    seen.insert(path);
    // Zero-filled behind the text.
    EXPECT_EQ(bytes.substr(at + 2 * path.size(), 520 - 2 * path.size()),
              std::string(520 - 2 * path.size(), '\0'));
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(::GetFileAttributesExW((installed + path).c_str(), GetFileExInfoStandard, &data));
    // The find data follows the path: attributes at 520, then three times at 524, 532 and 540,
    // high size at 548, low size at 552, the name at 564 and the 14-unit short name at 1084,
    // ending at 1112.
    EXPECT_EQ(U32At(bytes, at + 520), data.dwFileAttributes);
    EXPECT_EQ(U64At(bytes, at + 524), testutil::FileTimeValue(data.ftCreationTime));
    EXPECT_EQ(U64At(bytes, at + 532), testutil::FileTimeValue(data.ftLastAccessTime));
    EXPECT_EQ(U64At(bytes, at + 540), testutil::FileTimeValue(data.ftLastWriteTime));
    EXPECT_EQ(U32At(bytes, at + 548), 0u);
    EXPECT_EQ(U32At(bytes, at + 552), InstalledTree().at(path).size());
    EXPECT_EQ(TextAt(bytes, at + 564, 260), path.substr(path.find_last_of(L'\\') + 1));
    EXPECT_LE(TextAt(bytes, at + 1084, 14).size(), 13u);
  }
  EXPECT_EQ(seen.size(), InstalledTree().size());
}

// 524,289 records (a sparse file of about 583 MB): more than a 32-bit process should
// hold, so the list is refused at once; the walk reads record by record and holds none.
TEST_F(UninstallCatalogTest, CatalogTooLargeToHoldIsRefusedAndWalkedInPlace) {
  // 524,289 × 1112 = 583,009,368 bytes. That exceeds the limit of 65,536 records, so the read
  // refuses the file.
  const std::uint64_t count = 524289;
  ASSERT_TRUE(testutil::WriteSparseFile(temp_ / kUninstallCatalogName, count * 1112,
                                        RecordBytes(L"first.txt", L"first.txt"),
                                        RecordBytes(L"last.txt", L"last.txt")));
  // Pre-filled so the test shows that a refused read still empties the list.
  CatalogRecords records(2);
  EXPECT_EQ(ReadUninstallCatalog(temp_.path().c_str(), &records), 0);
  EXPECT_TRUE(records.empty());

  std::vector<std::wstring> walked;
  EXPECT_EQ(ForEachCatalogRecord((temp_ / kUninstallCatalogName).c_str(),
                                 [&walked](const CatalogRecord& record) {
                                   walked.push_back(record.path);
                                   // Stops after the third record, so the walk returns 0. The
                                   // sparse middle reads as zeros and gives empty paths.
                                   return walked.size() < 3;
                                 }),
            0);
  EXPECT_EQ(walked, (std::vector<std::wstring>{L"first.txt", L"", L""}));
}

TEST_F(UninstallCatalogTest, FolderWithoutTrailingBackslashGivesTheSamePaths) {
  const std::wstring installed = MakeInstalled();
  // The same folder without its final backslash must still give paths with no leading separator.
  ASSERT_EQ(WriteUninstallCatalog(installed.substr(0, installed.size() - 1).c_str(),
                                  temp_.path().c_str()),
            1);
  CatalogRecords records;
  ASSERT_EQ(ReadUninstallCatalog(temp_.path().c_str(), &records), 1);
  for (const CatalogRecord& record : records) EXPECT_NE(record.path[0], L'\\') << record.path;
}

TEST_F(UninstallCatalogTest, AnOlderLongerCatalogIsReplacedWhole) {
  // 20 old records, 22,240 bytes, must shrink to the 4448 bytes of the new catalog.
  ASSERT_TRUE(WriteBytes(temp_ / kUninstallCatalogName, std::string(20 * 1112, 'o')));
  const std::wstring installed = MakeInstalled();
  ASSERT_EQ(WriteUninstallCatalog(installed.c_str(), temp_.path().c_str()), 1);
  EXPECT_EQ(ReadBytes(temp_ / kUninstallCatalogName).size(), InstalledTree().size() * 1112);
}

TEST_F(UninstallCatalogTest, MissingFolderOrCatalogReadsNothing) {
  EXPECT_EQ(WriteUninstallCatalog((temp_ / L"absent\\").c_str(), temp_.path().c_str()), 0);
  CatalogRecords records(3);
  EXPECT_EQ(ReadUninstallCatalog(temp_.path().c_str(), &records), 0);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(ReadUninstallCatalog((temp_ / L"absent\\").c_str(), &records), 0);
}

TEST_F(UninstallCatalogTest, PartialTrailingRecordIsIgnored) {
  const struct {
    std::size_t extra;
    std::size_t records;
  } cases[] = {{0, 1}, {1, 1}, {1111, 1}, {1112, 2}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteBytes(temp_ / kUninstallCatalogName,
                           RecordBytes(L"a.txt", L"a.txt") + std::string(c.extra, '\x01')));
    CatalogRecords records;
    EXPECT_EQ(ReadUninstallCatalog(temp_.path().c_str(), &records), 1) << c.extra;
    EXPECT_EQ(records.size(), c.records) << c.extra;
    EXPECT_STREQ(records[0].path, L"a.txt");
  }
}

TEST_F(UninstallCatalogTest, SuspiciousPathsAreKeptAsReadAndTextIsTerminated) {
  std::string bytes;
  const wchar_t* paths[] = {L"", L"C:\\Windows\\win.ini", L"\\rooted", L"..\\..\\up",
                            L"fine\\file.txt"};
  for (const wchar_t* path : paths) bytes += RecordBytes(path, L"x");
  CatalogRecord unterminated;
  // Every byte is 'A', so no text field holds a terminator until reading adds one in its last
  // unit.
  std::memset(&unterminated, 'A', sizeof(unterminated));
  bytes += std::string(reinterpret_cast<const char*>(&unterminated), sizeof(unterminated));
  ASSERT_TRUE(WriteBytes(temp_ / kUninstallCatalogName, bytes));

  CatalogRecords records;
  ASSERT_EQ(ReadUninstallCatalog(temp_.path().c_str(), &records), 1);
  ASSERT_EQ(records.size(), 6u);
  // Empty, absolute, rooted and upward paths come back as stored; reading does not judge them.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_STREQ(records[i].path, paths[i]);
  EXPECT_EQ(std::wcslen(records[5].path), kMaxPathChars - 1u);
  EXPECT_EQ(std::wcslen(records[5].findData.cFileName), MAX_PATH - 1u);
  EXPECT_EQ(std::wcslen(records[5].findData.cAlternateFileName), 13u);
}

}  // namespace
}  // namespace setup
