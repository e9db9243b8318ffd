/*
 * Runs IsContainedItemPath over a table of item paths, each paired with whether it must stay
 * inside the destination folder. Every path is one instance of a parameterized test.
 */
#include "payload/sevenzip/item_path.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

struct ItemPathCase {
  const wchar_t* path;
  bool contained;
};

class ItemPathTest : public ::testing::TestWithParam<ItemPathCase> {};

TEST_P(ItemPathTest, DecidesWhetherThePathStaysInside) {
  // The path is printed with a failure so the offending case can be seen.
  EXPECT_EQ(IsContainedItemPath(GetParam().path), GetParam().contained) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ItemPathTest,
    ::testing::Values(
        // Plain names and folders, either separator, names that merely contain dots.
        ItemPathCase{L"a.txt", true}, ItemPathCase{L"dir\\sub\\b.bin", true},
        ItemPathCase{L"dir/sub/b.bin", true}, ItemPathCase{L"..name", true},
        ItemPathCase{L"name..", true}, ItemPathCase{L"a\\..b\\c", true},
        ItemPathCase{L"dir\\\\b", true}, ItemPathCase{L"[Content]", true},
        // Climbing out, in every spelling Windows accepts.
        ItemPathCase{L"..", false}, ItemPathCase{L"..\\evil.txt", false},
        ItemPathCase{L"../evil.txt", false}, ItemPathCase{L"sub\\..\\..\\evil.txt", false},
        ItemPathCase{L"sub\\..", false}, ItemPathCase{L"sub/../x", false},
        ItemPathCase{L".\\x", false}, ItemPathCase{L"... \\x", false},
        ItemPathCase{L". .\\x", false},
        // Rooted, drive-qualified, device and stream paths.
        ItemPathCase{L"\\rooted.txt", false}, ItemPathCase{L"/rooted.txt", false},
        ItemPathCase{L"\\\\server\\share\\x", false}, ItemPathCase{L"\\\\?\\C:\\x", false},
        ItemPathCase{L"C:\\evil.txt", false}, ItemPathCase{L"C:evil.txt", false},
        ItemPathCase{L"file.txt:stream", false},
        // Nothing to write to.
        ItemPathCase{L"", false}, ItemPathCase{nullptr, false}));

}  // namespace
}  // namespace setup
