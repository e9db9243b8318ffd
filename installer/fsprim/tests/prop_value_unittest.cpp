/*
 * Tests PropValue on four points. Each typed assignment sets the matching VARIANT kind, and
 * strings keep embedded nulls through SetString and copies. Detach hands the BSTR over to a plain
 * PROPVARIANT, and a failed allocation throws and leaves the value empty.
 */
#include "fsprim/prop_value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace setup {
namespace {

std::wstring Text(const PROPVARIANT& value) {
  // Uses the recorded BSTR length rather than the first null, so embedded nulls are compared too.
  return std::wstring(value.bstrVal, ::SysStringLen(value.bstrVal));
}

TEST(PropValueTest, TypedAssignmentsSetKindAndValue) {
  PropValue value;
  EXPECT_EQ(VT_EMPTY, value.vt);

  value = true;
  EXPECT_EQ(VT_BOOL, value.vt);
  // VARIANT_TRUE has all bits set, which reads as -1 in the signed boolVal.
  EXPECT_EQ(-1, value.boolVal);
  value = false;
  EXPECT_EQ(0, value.boolVal);

  value = std::uint32_t{0xFFFFFFFFu};
  EXPECT_EQ(VT_UI4, value.vt);
  EXPECT_EQ(0xFFFFFFFFu, value.ulVal);
  value = std::uint64_t{0x123456789ABCDEF0ull};
  EXPECT_EQ(VT_UI8, value.vt);
  EXPECT_EQ(0x123456789ABCDEF0ull, value.uhVal.QuadPart);
  value = std::int64_t{-2};
  EXPECT_EQ(VT_I8, value.vt);
  EXPECT_EQ(-2, value.hVal.QuadPart);
  value = std::uint8_t{200};
  EXPECT_EQ(VT_UI1, value.vt);
  EXPECT_EQ(200, value.bVal);
  const FILETIME time = {0x11223344, 0x01D9AABB};
  value = time;
  EXPECT_EQ(VT_FILETIME, value.vt);
  EXPECT_EQ(0, std::memcmp(&time, &value.filetime, sizeof(time)));
}

TEST(PropValueTest, StringsRoundTripAndAreReleasedOnReassignment) {
  PropValue value;
  value = L"archive.7z";
  ASSERT_EQ(VT_BSTR, value.vt);
  EXPECT_EQ(L"archive.7z", Text(value));

  // Counted strings keep embedded nulls, and so do copies, which own their own string.
  value.SetString(L"a\0b", 3);
  EXPECT_EQ(std::wstring(L"a\0b", 3), Text(value));
  PropValue copy(value);
  ASSERT_EQ(VT_BSTR, copy.vt);
  // Different pointers show that the copy owns a separate string.
  EXPECT_NE(value.bstrVal, copy.bstrVal);
  EXPECT_EQ(std::wstring(L"a\0b", 3), Text(copy));

  copy = std::uint32_t{7};
  EXPECT_EQ(VT_UI4, copy.vt);
  EXPECT_EQ(7u, copy.ulVal);
  copy = value;
  EXPECT_EQ(std::wstring(L"a\0b", 3), Text(copy));
  copy.Clear();
  EXPECT_EQ(VT_EMPTY, copy.vt);
  // Clearing the copy must not disturb the original's string.
  EXPECT_EQ(std::wstring(L"a\0b", 3), Text(value));
}

TEST(PropValueTest, DetachHandsOverTheValue) {
  PropValue value;
  value = L"name";
  const BSTR held = value.bstrVal;
  PROPVARIANT out;
  ::PropVariantInit(&out);
  value.Detach(&out);
  EXPECT_EQ(VT_EMPTY, value.vt);
  ASSERT_EQ(VT_BSTR, out.vt);
  // The very same pointer moves across, and the caller then releases it with PropVariantClear.
  EXPECT_EQ(held, out.bstrVal);
  EXPECT_EQ(L"name", Text(out));
  EXPECT_EQ(S_OK, ::PropVariantClear(&out));
}

TEST(PropValueTest, UnallocatableStringThrowsOutOfMemory) {
  PropValue value;
  value = L"old";
  try {
    value.SetString(nullptr, 0x40000000u);  // more than a BSTR can hold
    FAIL() << "no exception";
  } catch (const PropValueOutOfMemory& error) {
    EXPECT_STREQ("out of memory", error.what());
  }
  // SetString clears before allocating, so the old string is gone and the value is empty even
  // though the call threw.
  EXPECT_EQ(VT_EMPTY, value.vt);
}

}  // namespace
}  // namespace setup
