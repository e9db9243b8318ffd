#include "util/work_names.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "testutil/test_files.h"

namespace setup {
namespace {

// "<temp>\Z9HJ815\" with the temporary folder's own trailing backslash not doubled.
std::wstring WorkRoot() {
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"Z9HJ815\\";
}

struct NameParts {
  unsigned long number = 0;
  unsigned long tick = 0;
  std::wstring tick_text;
};

// Parses "<prefix><number>_<tick, 4+ hex digits><mix, 8 hex digits><suffix>".
bool Parse(const std::wstring& name, const std::wstring& prefix, const std::wstring& suffix,
           NameParts* parts) {
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  static const std::wregex kShape(L"([0-9]+)_([0-9A-F]{4,})[0-9A-F]{8}");
  std::wsmatch match;
  const std::wstring rest = name.substr(prefix.size());
  if (rest.size() < suffix.size() ||
      rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::wstring middle = rest.substr(0, rest.size() - suffix.size());
  if (!std::regex_match(middle, match, kShape)) return false;
  parts->number = std::stoul(match[1].str());
  parts->tick_text = match[2].str();
  parts->tick = std::stoul(parts->tick_text, nullptr, 16);
  return true;
}

// The only test that makes work-file names, so the process's counter starts from zero here.
// The tick part is the whole uptime step count: it widens past four digits rather than
// being cut (seen for real only on a host up for more than about 22.7 days).
TEST(WorkNamesTest, FirstWorkFilesCountFromOne) {
  const std::wstring root = WorkRoot();
  const unsigned long tick_before = ::GetTickCount() / 30000;
  wchar_t first[kMaxPathChars];
  wchar_t second[kMaxPathChars];
  ASSERT_EQ(1, MakeWorkFileName(first));
  ASSERT_EQ(1, MakeWorkFileName(second));
  const unsigned long tick_after = ::GetTickCount() / 30000;
  NameParts a, b;
  ASSERT_TRUE(Parse(first, root, L"", &a)) << first;
  ASSERT_TRUE(Parse(second, root, L"", &b)) << second;
  EXPECT_EQ(1u, a.number);
  EXPECT_EQ(2u, b.number);
  EXPECT_GE(a.tick, tick_before);
  EXPECT_LE(b.tick, tick_after);
  if (a.tick_text.size() > 4) {
    EXPECT_NE(L'0', a.tick_text[0]) << first;
  }
  EXPECT_FALSE(testutil::PathExists(first));
  EXPECT_EQ(0, MakeWorkFileName(nullptr));
}

TEST(WorkNamesTest, WorkFoldersEndInBackslashAndCreateNothing) {
  const std::wstring root = WorkRoot();
  wchar_t first[kMaxPathChars];
  wchar_t second[kMaxPathChars];
  ASSERT_EQ(1, MakeWorkFolderName(first, kMaxPathChars));
  ASSERT_EQ(1, MakeWorkFolderName(second, kMaxPathChars));
  NameParts a, b;
  ASSERT_TRUE(Parse(first, root + L"CC", L"\\", &a)) << first;
  ASSERT_TRUE(Parse(second, root + L"CC", L"\\", &b)) << second;
  EXPECT_EQ(a.number + 1, b.number);  // its own counter, independent of the file names
  EXPECT_FALSE(testutil::PathExists(first));
}

TEST(WorkNamesTest, FolderNameRefusesMissingOrSmallBuffers) {
  wchar_t name[kMaxPathChars];
  EXPECT_EQ(0, MakeWorkFolderName(nullptr, kMaxPathChars));
  EXPECT_EQ(0, MakeWorkFolderName(name, -1));
  name[0] = L'x';
  EXPECT_EQ(0, MakeWorkFolderName(name, 8));
  EXPECT_EQ(L'\0', name[0]);  // nothing half-written
}

}  // namespace
}  // namespace setup
