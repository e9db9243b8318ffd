/*
 * Tests ZipArchive against zip files next to the test program. Entries of the two encrypted
 * archives, one written seekable and one as a stream, are compared with the same entries read from
 * the plain archive. Other tests cover name lookup, files that are no zip, and damaged copies that
 * TempCopy writes to a temporary folder. Open reports through a ZipStatus out-parameter, and Read
 * takes a narrow password, empty for plain entries.
 */
#include "zip_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "testutil/test_files.h"

namespace DuiLib {
namespace {

std::string Password() {
  const std::wstring wide = duilib_test::SkinZipPassword();
  // Each wide character is narrowed to one char, which keeps the text only where every character
  // fits in a byte.
  return std::string(wide.begin(), wide.end());
}

std::unique_ptr<ZipArchive> OpenTestZip(const wchar_t* name) {
  ZipStatus status;
  // The status is checked non-fatally, so the result, possibly null, is still returned to the
  // caller.
  auto zip = ZipArchive::Open(testutil::ProgramFolder() + name, &status);
  EXPECT_EQ(ZipStatus::kOk, status) << ZipStatusText(status);
  return zip;
}

std::vector<uint8_t> ReadPlain(const wchar_t* entry) {
  auto zip = OpenTestZip(L"duilib_plain_skins.zip");
  std::vector<uint8_t> data;
  // Plain entries are read with an empty password.
  EXPECT_EQ(ZipStatus::kOk, zip->Read(entry, "", &data));
  return data;
}

// A file of these bytes in a temporary folder of its own, removed at the end.
class TempCopy {
 public:
  // folder_ is declared before path_, so it already exists when path_ is built from it; it is also
  // destroyed last, removing the folder after the file.
  explicit TempCopy(const std::vector<uint8_t>& bytes) : path_(folder_ / L"copy.zip") {
    EXPECT_TRUE(testutil::WriteBytes(path_, std::string(bytes.begin(), bytes.end())));
  }
  const std::wstring& path() const { return path_; }

 private:
  testutil::TempFolder folder_;
  std::wstring path_;
};

std::vector<uint8_t> FileBytes(const wchar_t* name) {
  bool found = false;
  const std::string bytes = testutil::ReadBytes(testutil::ProgramFolder() + name, &found);
  EXPECT_TRUE(found) << name;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class EncryptedZipTest : public ::testing::TestWithParam<const wchar_t*> {};

// Deflated XML and stored PNG entries, written seekable and as a stream (where the
// check byte of the encryption header is the time's, not the CRC's).
TEST_P(EncryptedZipTest, ReadsEntriesWithThePassword) {
  auto zip = OpenTestZip(GetParam());
  ASSERT_TRUE(zip);
  for (const wchar_t* entry : {L"Skin/layout.xml", L"Skin/logo.png", L"Skin/menu.xml"}) {
    std::vector<uint8_t> data;
    EXPECT_EQ(ZipStatus::kOk, zip->Read(entry, Password(), &data)) << entry;
    // The plain archive's copy of the entry is the reference for the decrypted bytes.
    EXPECT_EQ(ReadPlain(entry), data) << entry;
  }
}

TEST_P(EncryptedZipTest, RefusesAWrongOrMissingPassword) {
  auto zip = OpenTestZip(GetParam());
  ASSERT_TRUE(zip);
  std::vector<uint8_t> data;
  EXPECT_EQ(ZipStatus::kBadPassword, zip->Read(L"Skin/layout.xml", "wrong", &data));
  // A refused read leaves the output empty.
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(ZipStatus::kBadPassword, zip->Read(L"Skin/logo.png", "", &data));
}

INSTANTIATE_TEST_SUITE_P(Zips, EncryptedZipTest,
                         ::testing::Values(L"duilib_test_skins.zip", L"duilib_streamed_skins.zip"));

TEST(ZipReaderTest, FindsNamesWithoutCaseAndWithEitherSlash) {
  auto zip = OpenTestZip(L"duilib_plain_skins.zip");
  std::vector<uint8_t> data;
  // A backslash and different letter case still find Skin/layout.xml.
  EXPECT_EQ(ZipStatus::kOk, zip->Read(L"skin\\LAYOUT.xml", "", &data));
  EXPECT_EQ('<', data.at(0));
  const std::vector<uint8_t> png = ReadPlain(L"Skin/button.png");
  ASSERT_GT(png.size(), 8u);
  // 0x89 is the first byte of the PNG signature, so the stored entry came back unchanged.
  EXPECT_EQ(0x89, png[0]);
  EXPECT_EQ(ZipStatus::kNotFound, zip->Read(L"Skin/absent.xml", "", &data));
}

TEST(ZipReaderTest, RefusesFilesThatAreNoZip) {
  ZipStatus status;
  EXPECT_FALSE(ZipArchive::Open(testutil::ProgramFolder() + L"no-such.zip", &status));
  // A missing file is an I/O error; files that exist but hold no zip are kCorrupt.
  EXPECT_EQ(ZipStatus::kIoError, status);

  TempCopy text(std::vector<uint8_t>(100, 'x'));
  EXPECT_FALSE(ZipArchive::Open(text.path(), &status));
  EXPECT_EQ(ZipStatus::kCorrupt, status);

  TempCopy empty(std::vector<uint8_t>{});
  EXPECT_FALSE(ZipArchive::Open(empty.path(), &status));
  EXPECT_EQ(ZipStatus::kCorrupt, status);
}

TEST(ZipReaderTest, RefusesRecordsThatPointOutsideTheFile) {
  std::vector<uint8_t> bytes = FileBytes(L"duilib_plain_skins.zip");
  // Cut off the first half: the directory now points past the data that is left.
  std::vector<uint8_t> tail(bytes.begin() + bytes.size() / 2, bytes.end());
  TempCopy cut(tail);
  ZipStatus status;
  EXPECT_FALSE(ZipArchive::Open(cut.path(), &status));
  EXPECT_EQ(ZipStatus::kCorrupt, status);

  // Keep only the start: no end record at all.
  std::vector<uint8_t> head(bytes.begin(), bytes.begin() + bytes.size() / 2);
  TempCopy truncated(head);
  EXPECT_FALSE(ZipArchive::Open(truncated.path(), &status));
  EXPECT_EQ(ZipStatus::kCorrupt, status);
}

TEST(ZipReaderTest, DetectsDamagedData) {
  std::vector<uint8_t> bytes = FileBytes(L"duilib_plain_skins.zip");
  const std::string name = "Skin/layout.xml";
  // The first match lies in the entry's local header, since local headers precede the central
  // directory.
  const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(bytes.end(), found);
  const size_t name_at = found - bytes.begin();
  // A local header has 30 fixed bytes before the name; bytes 26-27 give the name length and 28-29
  // the extra-field length, little-endian, and the data follows both.
  const size_t header = name_at - 30;
  const size_t data_at = name_at + (bytes[header + 26] | (bytes[header + 27] << 8)) +
                         (bytes[header + 28] | (bytes[header + 29] << 8));
  // Flips bits in the sixth data byte. The directory is untouched, so Open still succeeds and only
  // reading this entry must fail.
  bytes[data_at + 5] ^= 0x5A;
  TempCopy damaged(bytes);
  ZipStatus status;
  auto zip = ZipArchive::Open(damaged.path(), &status);
  ASSERT_TRUE(zip);
  std::vector<uint8_t> data;
  EXPECT_EQ(ZipStatus::kCorrupt, zip->Read(L"Skin/layout.xml", "", &data));
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(ZipStatus::kOk, zip->Read(L"Skin/menu.xml", "", &data));  // the others still read
}

}  // namespace
}  // namespace DuiLib
