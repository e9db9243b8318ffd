/*
 * Tests the combined payload's record handling. A hand-built entry is checked field by field.
 * Payloads made by CraftPayload are written to a temporary file, and CombinedPayloadReader must
 * attach to them, copy blobs out of the data area and hand back records. Malformed payloads must
 * be refused and leave zero entries. A separate table of names fixes which entries
 * IsRestorableEntryName accepts as lying below the restore root.
 */
#include "payload/combined/combined_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload/combined/tests/combined_test_support.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

using testutil::CraftedEntry;
using testutil::CraftPayload;

CraftedEntry Entry(const std::wstring& name, const std::string& blob) {
  CraftedEntry entry;
  entry.name = name;
  entry.blob = blob;
  return entry;
}

TEST(CombinedRecordsTest, MadeEntryHoldsTheListingAndAZeroFilledName) {
  WIN32_FIND_DATAW found = {};
  found.ftCreationTime = {1, 2};
  found.ftLastAccessTime = {3, 4};
  found.ftLastWriteTime = {5, 6};
  found.nFileSizeHigh = 7;
  found.nFileSizeLow = 8;
  // Index 9 and stored size 10 go into the entry as passed, and the storage flag comes out as
  // kStoredInDataArea without being asked for.
  const CombinedEntry entry = MakeCombinedEntry(9, found, 10, L"sub\\file.txt");
  EXPECT_EQ(entry.index, 9u);
  EXPECT_EQ(entry.creationTime.dwLowDateTime, 1u);
  EXPECT_EQ(entry.lastAccessTime.dwHighDateTime, 4u);
  EXPECT_EQ(entry.lastWriteTime.dwLowDateTime, 5u);
  EXPECT_EQ(entry.sizeHigh, 7u);
  EXPECT_EQ(entry.sizeLow, 8u);
  EXPECT_EQ(entry.storedSize, 10u);
  EXPECT_EQ(entry.storageFlag, kStoredInDataArea);
  EXPECT_STREQ(entry.name, L"sub\\file.txt");
  // "sub\\file.txt" is 12 characters, so every slot from index 12 to the end of the name field
  // must be zero.
  for (int i = 12; i < kEntryNameChars; ++i) ASSERT_EQ(entry.name[i], L'\0');
  for (int i = 0; i < kStorageKeyChars; ++i) ASSERT_EQ(entry.storageKey[i], L'\0');
}

// A payload written to a file and read through the reader, as the container does.
class PayloadFile {
 public:
  explicit PayloadFile(const std::string& bytes) {
    testutil::WriteBytes(temp_ / L"payload", bytes);
    file_.reset(::CreateFileW((temp_ / L"payload").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr));
  }
  HANDLE get() const { return file_.get(); }

 private:
  // file_ is declared after temp_, so it is destroyed first and the handle closes before temp_'s
  // destructor runs.
  testutil::TempFolder temp_;
  win::ScopedHandle file_;
};

// Offsets are counted from the start of the data area, not from the file. The sentinel "<not
// copied>" cannot be mistaken for real blob bytes in these tests.
std::string BlobAt(const CombinedPayloadReader& reader, std::uint64_t offset, std::uint32_t size) {
  testutil::TempFolder temp;
  {
    win::ScopedHandle out(::CreateFileW((temp / L"blob").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, 0, nullptr));
    // The inner scope closes the output handle before ReadBytes opens the same file.
    if (!reader.CopyBlob(offset, size, out.get())) return "<not copied>";
  }
  return testutil::ReadBytes(temp / L"blob");
}

TEST(CombinedRecordsTest, ReaderFindsBlobsBackToBack) {
  // Behind a prefix: a stored payload is read where it lies inside the combined file.
  const std::string prefix = "prefix";
  const PayloadFile file(prefix +
                         CraftPayload({Entry(L"a", "xyz"), Entry(L"b", ""), Entry(L"c", "12")}));
  CombinedPayloadReader reader;
  // The payload is three 692-byte records plus 5 data bytes ("xyz" + "" + "12"). It starts after
  // the 6-byte prefix, so the offset is 6 and the size is 2081.
  ASSERT_TRUE(reader.Attach(file.get(), prefix.size(), 3 * 692 + 5, 3));
  EXPECT_EQ(reader.entry_count(), 3u);
  EXPECT_EQ(reader.data_size(), 5u);
  // The empty blob of "b" takes no bytes, so "c" starts at offset 3, right behind "xyz".
  EXPECT_EQ(BlobAt(reader, 0, 3), "xyz");
  EXPECT_EQ(BlobAt(reader, 3, 2), "12");
  // Offset 4 plus size 2 reaches byte 6, past the 5-byte data area, so the copy must fail.
  EXPECT_EQ(BlobAt(reader, 4, 2), "<not copied>");
  CombinedEntry entry;
  ASSERT_TRUE(reader.ReadEntry(2, &entry));
  EXPECT_STREQ(entry.name, L"c");
  ASSERT_TRUE(reader.ReadEntry(1, &entry));
  EXPECT_EQ(entry.storedSize, 0u);
  EXPECT_FALSE(reader.ReadEntry(3, &entry));
}

// Records, stored sizes and the data area must agree exactly: the container writes
// nothing else.
TEST(CombinedRecordsTest, ReaderRefusesRecordsThatDisagreeWithThePayload) {
  struct Case {
    const char* what;
    std::vector<CraftedEntry> entries;
    std::uint32_t entry_count;
    std::size_t cut;          // bytes taken off the payload's end
    std::string slack;        // bytes added behind the last blob
    std::size_t index_patch;  // record whose index is changed, or none (99)
    bool fits;
  };
  CraftedEntry liar = Entry(L"b", "bb");
  liar.override_stored_size = true;
  liar.stored_size = 3;
  CraftedEntry short_liar = Entry(L"b", "bb");
  short_liar.override_stored_size = true;
  short_liar.stored_size = 1;
  CraftedEntry huge = Entry(L"b", "bb");
  huge.override_stored_size = true;
  huge.stored_size = 0xFFFFFFFF;
  CraftedEntry odd_flag = Entry(L"b", "bb");
  odd_flag.storage_flag = 2;
  CraftedEntry store_with_blob = Entry(L"b", "bb");
  store_with_blob.storage_flag = 1;
  // In "count that overflows 32 bits", 0x600000 records of 692 bytes come to 4,353,687,552 bytes,
  // which is more than 2^32.
  const Case cases[] = {
      {"exact", {Entry(L"a", "aa"), Entry(L"b", "bb")}, 2, 0, "", 99, true},
      {"no records", {}, 0, 0, "", 99, true},
      {"fewer records than stored", {Entry(L"a", "aa"), Entry(L"b", "bb")}, 1, 0, "", 99, false},
      {"count past the payload", {Entry(L"a", "aa")}, 2, 0, "", 99, false},
      {"count that overflows 32 bits", {Entry(L"a", "aa")}, 0x0600000, 0, "", 99, false},
      {"last blob past the data area", {Entry(L"a", "aa"), liar}, 2, 0, "", 99, false},
      {"blob shorter than its bytes", {Entry(L"a", "aa"), short_liar}, 2, 0, "", 99, false},
      {"blob size that wraps", {Entry(L"a", "aa"), huge}, 2, 0, "", 99, false},
      {"data area cut short", {Entry(L"a", "aa"), Entry(L"b", "bb")}, 2, 1, "", 99, false},
      {"bytes no record accounts for", {Entry(L"a", "aa")}, 1, 0, "x", 99, false},
      {"index out of place", {Entry(L"a", "aa"), Entry(L"b", "bb")}, 2, 0, "", 1, false},
      {"unknown storage flag", {Entry(L"a", "aa"), odd_flag}, 2, 0, "", 99, false},
      {"store entry with a blob", {Entry(L"a", "aa"), store_with_blob}, 2, 0, "", 99, false},
  };
  for (const Case& c : cases) {
    std::string payload = CraftPayload(c.entries) + c.slack;
    // A cut of 1 removes the last byte of the last blob.
    payload.resize(payload.size() - c.cut);
    // The index field is the first four bytes of each record. Setting its low byte to 7 makes
    // record 1 claim a position it does not hold.
    if (c.index_patch != 99) payload[c.index_patch * 692] = '\x07';
    const PayloadFile file(payload);
    CombinedPayloadReader reader;
    EXPECT_EQ(reader.Attach(file.get(), 0, payload.size(), c.entry_count), c.fits) << c.what;
    if (!c.fits) {
      // A refused payload must not leave entries visible from a partial parse.
      EXPECT_EQ(reader.entry_count(), 0u) << c.what;
    }
  }
}

TEST(CombinedRecordsTest, OnlyNamesBelowTheRootAreRestorable) {
  struct Case {
    const wchar_t* name;
    bool restorable;
  };
  const Case cases[] = {
      {L"file.txt", true},
      {L"sub\\deeper\\f", true},
      {L"a..b", true},
      {L"", false},
      {L"\\root", false},
      {L"/root", false},
      {L"C:\\x", false},
      {L"C:x", false},
      {L"..\\up", false},
      {L"sub\\..\\..\\up", false},
      {L"sub/../up", false},
      {L"file:stream", false},
      {L"\\\\server\\share\\x", false},
  };
  for (const Case& c : cases) {
    // Zero-initialising makes the bytes after the copied name terminators.
    CombinedEntry entry = {};
    std::wcscpy(entry.name, c.name);
    EXPECT_EQ(IsRestorableEntryName(entry), c.restorable) << c.name;
  }
  CombinedEntry unterminated;
  std::memset(&unterminated, 0, sizeof(unterminated));
  // Every slot holds 'a', so the name has no terminator at all and must be rejected.
  for (wchar_t& c : unterminated.name) c = L'a';
  EXPECT_FALSE(IsRestorableEntryName(unterminated));
}

}  // namespace
}  // namespace setup
