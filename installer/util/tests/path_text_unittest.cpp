/*
 * Table-driven tests for the path text helpers FolderPart, FileNamePart, RelativePart,
 * AddTrailingBackslash and WideToAnsiPath, each of which returns 1 or 0. Output buffers start as
 * "junk", so each row also proves that its output was rewritten. The last test checks that a path
 * one character longer than an installer buffer can hold is refused, not cut, and that the output
 * is left empty or untouched.
 */
#include "util/path_text.h"

#include <gtest/gtest.h>

#include <string>

#include "util/path_length.h"

namespace setup {
namespace {

TEST(PathTextTest, FolderPartCutsAtTheLastComponent) {
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
  } const cases[] = {
      {L"C:\\data\\a", L"C:\\data\\"},  // the name "a" also occurs in "data"
      {L"C:\\a\\b\\a", L"C:\\a\\b\\"}, {L"C:\\dir/file.txt", L"C:\\dir/"},
      {L"C:\\file", L"C:\\"},          {L"file", L""},
  };
  for (const Case& c : cases) {
    // Starting from "junk" shows that even the empty result for "file" is actually written.
    wchar_t out[kMaxPathChars] = L"junk";
    EXPECT_EQ(1, FolderPart(c.path, out)) << c.path;
    EXPECT_STREQ(c.folder, out) << c.path;
  }
}

// Chooses which helper a table row calls.
enum class Helper { kFileName, kRelative, kTrailing };

TEST(PathTextTest, NameRelativeAndTrailingEdgeCases) {
  struct Case {
    Helper helper;
    const wchar_t* path;
    const wchar_t* root;  // RelativePart's root
    // Capacity counts characters including the terminator. "file.txt" needs 9 characters, so
    // capacity 8 gives 0 and an empty output. "C:\dir\" needs 8 characters, so capacity 7 fails
    // and 8 succeeds.
    int capacity;         // AddTrailingBackslash's and FileNamePart's capacity
    // A name with no folder in front, such as "file.txt" or "sub\", gives 0 but still writes the
    // name.
    int answer;
    const wchar_t* out;
  } const cases[] = {
      {Helper::kFileName, L"C:\\dir\\file.txt", nullptr, kMaxPathChars, 1, L"file.txt"},
      {Helper::kFileName, L"C:\\dir\\sub\\", nullptr, kMaxPathChars, 1, L"sub"},
      {Helper::kFileName, L"file.txt", nullptr, kMaxPathChars, 0, L"file.txt"},
      {Helper::kFileName, L"sub\\", nullptr, kMaxPathChars, 0, L"sub"},
      {Helper::kFileName, L"C:\\dir\\file.txt", nullptr, 8, 0, L""},  // name does not fit
      {Helper::kRelative, L"C:\\src\\a\\b.txt", L"C:\\src\\", 0, 1, L"a\\b.txt"},
      {Helper::kRelative, L"C:\\src\\a.txt", L"C:\\src", 0, 1, L"\\a.txt"},
      {Helper::kRelative, L"C:\\src\\", L"C:\\src\\", 0, 1, L""},
      {Helper::kRelative, L"C:\\src\\a.txt", L"D:\\", 0, 0, L""},
      {Helper::kRelative, L"C:\\x\\src\\a.txt", L"src\\", 0, 1, L"a.txt"},
      {Helper::kTrailing, L"C:\\dir", nullptr, kMaxPathChars, 1, L"C:\\dir\\"},
      {Helper::kTrailing, L"C:\\dir\\", nullptr, kMaxPathChars, 1, L"C:\\dir\\"},
      {Helper::kTrailing, L"C:\\dir/", nullptr, kMaxPathChars, 1, L"C:\\dir/"},
      {Helper::kTrailing, L"C:\\dir", nullptr, 7, 0, L"C:\\dir"},  // no room for "\" + end
      {Helper::kTrailing, L"C:\\dir", nullptr, 8, 1, L"C:\\dir\\"},
      {Helper::kTrailing, L"", nullptr, kMaxPathChars, 0, L""},
  };
  for (const Case& c : cases) {
    wchar_t out[kMaxPathChars] = L"junk";
    int answer = -1;
    switch (c.helper) {
      case Helper::kFileName:
        answer = FileNamePart(c.path, out, c.capacity);
        break;
      case Helper::kRelative:
        answer = RelativePart(c.path, c.root, out);
        break;
      case Helper::kTrailing:
        // AddTrailingBackslash works in place, so the path is copied into the buffer first.
        wcscpy(out, c.path);
        answer = AddTrailingBackslash(out, c.capacity);
        break;
    }
    // The helper number and the path identify the failing row.
    EXPECT_EQ(c.answer, answer) << static_cast<int>(c.helper) << " " << c.path;
    EXPECT_STREQ(c.out, out) << static_cast<int>(c.helper) << " " << c.path;
  }
}

// A path that does not fit an installer buffer is refused, never shortened into another.
TEST(PathTextTest, OverlongPathsAreRefused) {
  // "C:\" plus kMaxPathChars-4 characters is kMaxPathChars-1 long, the most that fits with a
  // terminator; too_long is one character more.
  const std::wstring longest = L"C:\\" + std::wstring(kMaxPathChars - 4, L'x');  // 259 chars
  const std::wstring too_long = longest + L"y";
  wchar_t out[kMaxPathChars];
  EXPECT_EQ(1, FolderPart(longest.c_str(), out));
  EXPECT_EQ(0, FolderPart(too_long.c_str(), out));
  // A refused path leaves an empty output, not a shortened one.
  EXPECT_STREQ(L"", out);
  EXPECT_EQ(1, RelativePart(longest.c_str(), L"C:\\", out));
  EXPECT_EQ(std::wstring(kMaxPathChars - 4, L'x'), out);
  EXPECT_EQ(0, RelativePart(too_long.c_str(), L"C:\\", out));
  EXPECT_EQ(0, FileNamePart(too_long.c_str(), out, kMaxPathChars));

  wchar_t full[kMaxPathChars];
  wcscpy(full, longest.c_str());
  // The buffer has no room left for a backslash, so AddTrailingBackslash returns 0 and the text
  // stays unchanged.
  EXPECT_EQ(0, AddTrailingBackslash(full, kMaxPathChars));
  EXPECT_EQ(longest, full);

  char ansi[kMaxPathChars];
  EXPECT_EQ(1, WideToAnsiPath(longest.c_str(), ansi));
  // The path is plain ASCII, so widening the narrow result character by character must give back
  // the same text.
  EXPECT_EQ(std::string(longest.begin(), longest.end()), ansi);
  EXPECT_EQ(0, WideToAnsiPath(too_long.c_str(), ansi));
  EXPECT_STREQ("", ansi);
}

}  // namespace
}  // namespace setup
