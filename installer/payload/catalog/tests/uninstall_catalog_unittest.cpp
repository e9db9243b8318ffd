#include "payload/catalog/uninstall_catalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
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
  static const Tree tree = {
      {L"Lumeno.exe", std::string(5000, 'x')},
      {L"Uninst.exe", "u"},
      {L"res\\lang\\quenta_us.dll", "lang"},
      {L"res\\empty.cfg", ""},
  };
  return tree;
}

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
    testutil::MakeFolders(root + L"unused\\empty\\");  // empty folders are not recorded
    testutil::WriteTree(root, InstalledTree());
    return root;
  }

  TempFolder temp_;
};

TEST_F(UninstallCatalogTest, OneRecordPerFileWithRelativePathAndFindData) {
  const std::wstring installed = MakeInstalled();
  const std::wstring destination = temp_ / L"catalog\\new\\";
  ASSERT_EQ(WriteUninstallCatalog(installed.c_str(), destination.c_str()), 1);
  const std::string bytes = ReadBytes(destination + kUninstallCatalogName);
  EXPECT_EQ(bytes.size(), InstalledTree().size() * 1112);

  CatalogRecords records;
  ASSERT_EQ(ReadUninstallCatalog(destination.c_str(), &records), 1);
  ASSERT_EQ(records.size(), InstalledTree().size());
  std::map<std::wstring, const CatalogRecord*> byPath;
  for (const CatalogRecord& record : records) byPath[record.path] = &record;
  for (const auto& file : InstalledTree()) {
    SCOPED_TRACE(file.first);
    ASSERT_EQ(byPath.count(file.first), 1u);
    const WIN32_FIND_DATAW& found = byPath[file.first]->findData;
    EXPECT_EQ(found.nFileSizeLow, file.second.size());
    EXPECT_EQ(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    const std::wstring name = file.first.substr(file.first.find_last_of(L'\\') + 1);
    EXPECT_EQ(std::wstring(found.cFileName), name);
  }
  // The stored path field is zero-filled behind the text.
  const std::size_t length = std::wcslen(records[0].path);
  for (std::size_t i = length; i < kMaxPathChars; ++i) ASSERT_EQ(records[0].path[i], L'\0');
}

TEST_F(UninstallCatalogTest, FolderWithoutTrailingBackslashGivesTheSamePaths) {
  const std::wstring installed = MakeInstalled();
  ASSERT_EQ(WriteUninstallCatalog(installed.substr(0, installed.size() - 1).c_str(),
                                  temp_.path().c_str()),
            1);
  CatalogRecords records;
  ASSERT_EQ(ReadUninstallCatalog(temp_.path().c_str(), &records), 1);
  for (const CatalogRecord& record : records) EXPECT_NE(record.path[0], L'\\') << record.path;
}

TEST_F(UninstallCatalogTest, AnOlderLongerCatalogIsReplacedWhole) {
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
  std::memset(&unterminated, 'A', sizeof(unterminated));
  bytes += std::string(reinterpret_cast<const char*>(&unterminated), sizeof(unterminated));
  ASSERT_TRUE(WriteBytes(temp_ / kUninstallCatalogName, bytes));

  CatalogRecords records;
  ASSERT_EQ(ReadUninstallCatalog(temp_.path().c_str(), &records), 1);
  ASSERT_EQ(records.size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_STREQ(records[i].path, paths[i]);
  EXPECT_EQ(std::wcslen(records[5].path), kMaxPathChars - 1u);
  EXPECT_EQ(std::wcslen(records[5].findData.cFileName), MAX_PATH - 1u);
  EXPECT_EQ(std::wcslen(records[5].findData.cAlternateFileName), 13u);
}

}  // namespace
}  // namespace setup
