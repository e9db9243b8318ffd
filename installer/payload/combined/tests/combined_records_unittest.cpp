#include "payload/combined/combined_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload/combined/tests/combined_test_support.h"

namespace setup {
namespace {

using testutil::CraftedEntry;
using testutil::CraftPayload;

const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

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
  for (int i = 12; i < kEntryNameChars; ++i) ASSERT_EQ(entry.name[i], L'\0');
  for (int i = 0; i < kStorageKeyChars; ++i) ASSERT_EQ(entry.storageKey[i], L'\0');
}

TEST(CombinedRecordsTest, ViewFindsBlobsBackToBack) {
  const std::string payload =
      CraftPayload({Entry(L"a", "xyz"), Entry(L"b", ""), Entry(L"c", "12")});
  CombinedPayloadView view;
  ASSERT_TRUE(view.Attach(Bytes(payload), payload.size(), 3));
  EXPECT_EQ(view.entryCount(), 3u);
  EXPECT_EQ(view.dataSize(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.Blob(0)), 3), "xyz");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.Blob(2)), 2), "12");
  EXPECT_STREQ(view.Entry(2).name, L"c");
  EXPECT_EQ(view.Entry(1).storedSize, 0u);
}

TEST(CombinedRecordsTest, ViewRefusesRecordsThatDoNotFit) {
  struct Case {
    const char* what;
    std::vector<CraftedEntry> entries;
    std::uint32_t entryCount;
    std::size_t cut;  // bytes taken off the payload's end
    bool fits;
  };
  CraftedEntry liar = Entry(L"b", "bb");
  liar.overrideStoredSize = true;
  liar.storedSize = 3;
  CraftedEntry huge = Entry(L"b", "bb");
  huge.overrideStoredSize = true;
  huge.storedSize = 0xFFFFFFFF;
  const Case cases[] = {
      {"exact", {Entry(L"a", "aa"), Entry(L"b", "bb")}, 2, 0, true},
      {"fewer records than stored", {Entry(L"a", "aa"), Entry(L"b", "bb")}, 1, 0, true},
      {"no records", {}, 0, 0, true},
      {"count past the payload", {Entry(L"a", "aa")}, 2, 0, false},
      {"count that overflows 32 bits", {Entry(L"a", "aa")}, 0x0600000, 0, false},
      {"last blob past the data area", {Entry(L"a", "aa"), liar}, 2, 0, false},
      {"blob size that wraps", {Entry(L"a", "aa"), huge}, 2, 0, false},
      {"data area cut short", {Entry(L"a", "aa"), Entry(L"b", "bb")}, 2, 1, false},
  };
  for (const Case& c : cases) {
    std::string payload = CraftPayload(c.entries);
    payload.resize(payload.size() - c.cut);
    CombinedPayloadView view;
    EXPECT_EQ(view.Attach(Bytes(payload), payload.size(), c.entryCount), c.fits) << c.what;
    if (!c.fits) {
      EXPECT_EQ(view.entryCount(), 0u) << c.what;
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
    CombinedEntry entry = {};
    std::wcscpy(entry.name, c.name);
    EXPECT_EQ(IsRestorableEntryName(entry), c.restorable) << c.name;
  }
  CombinedEntry unterminated;
  std::memset(&unterminated, 0, sizeof(unterminated));
  for (wchar_t& c : unterminated.name) c = L'a';
  EXPECT_FALSE(IsRestorableEntryName(unterminated));
}

}  // namespace
}  // namespace setup
