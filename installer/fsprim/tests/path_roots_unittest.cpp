/*
 * Table tests for FindStreamColon, RootPrefixLength, IsDriveRoot and ParseShareRoot, each case
 * pairing a path with its expected result.
 */
#include "fsprim/path_roots.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

constexpr std::size_t kNone = std::wstring_view::npos;

TEST(PathRootsTest, StreamColon) {
  struct Case {
    const wchar_t* path;
    std::size_t colon;
  };
  // A drive designator is skipped only when its first character is a letter, so "1:s" finds its
  // colon at 1. In "x:y\z" the separator clears the search and nothing follows. In "\\?\C:\a" the
  // colon at 5 comes before the last separator, so the result is none.
  const Case cases[] = {
      {L"a.txt:s", 5},
      {L"C:\\d\\a.txt:s:$DATA", 10},
      {L"C:a.txt", kNone},
      {L"C:", kNone},
      {L"a.txt:", kNone},
      {L"C::s", 2},
      {L"C:\\:s", 3},
      {L"x:y\\z", kNone},
      {L"\\\\?\\C:\\a", kNone},
      {L"d:e/f:g", 5},
      {L"1:s", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.colon, FindStreamColon(c.path)) << c.path;
}

TEST(PathRootsTest, RootPrefixLength) {
  struct Case {
    const wchar_t* path;
    std::size_t length;
  };
  // Long-path and UNC lengths include their prefixes: "\\?\UNC\server\share\d" gives 8 for the
  // prefix plus 13 for "server\share\".
  const Case cases[] = {
      {L"\\\\.\\X:\\a", 4},
      {L"\\\\?\\UNC\\server\\share\\d", 21},
      {L"\\\\?\\unc\\server\\share", 0},  // share without its separator is incomplete
      {L"\\\\?\\C:\\a\\b", 7},
      {L"\\\\?\\C:", 0},
      {L"C:\\a", 3},
      {L"c:/a", 3},
      {L"\\\\server\\share\\x", 15},
      {L"//server/share/", 15},
      {L"\\\\server", 0},
      {L"\\a\\b", 1},
      {L"a\\b", 0},
      {L"C:a", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.length, RootPrefixLength(c.path)) << c.path;
}

TEST(PathRootsTest, DriveAndShareRoots) {
  EXPECT_TRUE(IsDriveRoot(L"C:\\"));
  EXPECT_TRUE(IsDriveRoot(L"\\\\?\\z:/"));
  EXPECT_FALSE(IsDriveRoot(L"C:"));
  EXPECT_FALSE(IsDriveRoot(L"C:\\a"));
  // The drive letter must be an ASCII letter.
  EXPECT_FALSE(IsDriveRoot(L"1:\\"));

  struct Case {
    const wchar_t* path;
    const wchar_t* share;  // null: not a share root
  };
  const Case cases[] = {
      {L"\\\\server\\share", L"share"},
      {L"/\\server/share", L"share"},
      {L"\\\\?\\UNC\\server\\share", L"share"},
      {L"\\\\server", nullptr},
      {L"\\\\server\\", nullptr},
      {L"\\\\server\\share\\", nullptr},
      {L"\\\\\\share", nullptr},
      {L"\\\\.\\pipe\\x", nullptr},
      {L"\\\\?\\C:\\x", nullptr},
  };
  for (const Case& c : cases) {
    std::wstring_view share;
    const bool is_share = ParseShareRoot(c.path, &share);
    EXPECT_EQ(c.share != nullptr, is_share) << c.path;
    // The share text is compared only for expected matches; a null expectation only checks the
    // boolean result.
    if (is_share && c.share != nullptr) {
      EXPECT_EQ(std::wstring_view(c.share), share) << c.path;
    }
  }
}

}  // namespace
}  // namespace setup
