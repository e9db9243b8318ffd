/*
 * Checks that UInt32ToDecimal, UInt64ToDecimal and Int64ToDecimal write the expected text into
 * both narrow and wide buffers. The cases cover zero, a small value and the limits of each type,
 * including INT64_MIN, whose magnitude has no positive int64 counterpart.
 */
#include "fsprim/decimal_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace setup {
namespace {

enum class Kind { kUInt32, kUInt64, kInt64 };

struct Case {
  Kind kind;
  std::uint64_t bits;  // the value's bit pattern in its own type
  const char* text;
};

TEST(DecimalTextTest, NarrowAndWide) {
  // Each case stores its value as a uint64 bit pattern that is cast back to the kind's own type,
  // so -5 and INT64_MIN round-trip through the unsigned field.
  const Case cases[] = {
      {Kind::kUInt32, 0, "0"},
      {Kind::kUInt32, 4294967295u, "4294967295"},
      {Kind::kUInt64, 0, "0"},
      {Kind::kUInt64, 10, "10"},
      {Kind::kUInt64, UINT64_MAX, "18446744073709551615"},
      {Kind::kInt64, 0, "0"},
      {Kind::kInt64, static_cast<std::uint64_t>(std::int64_t{-5}), "-5"},
      {Kind::kInt64, static_cast<std::uint64_t>(INT64_MAX), "9223372036854775807"},
      {Kind::kInt64, static_cast<std::uint64_t>(INT64_MIN), "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled with junk so that a missing terminator shows.
    char narrow[kDecimalTextCapacity];
    wchar_t wide[kDecimalTextCapacity];
    std::fill(std::begin(narrow), std::end(narrow), '#');
    std::fill(std::begin(wide), std::end(wide), L'#');
    switch (c.kind) {
      case Kind::kUInt32:
        UInt32ToDecimal(static_cast<std::uint32_t>(c.bits), narrow);
        UInt32ToDecimal(static_cast<std::uint32_t>(c.bits), wide);
        break;
      case Kind::kUInt64:
        UInt64ToDecimal(c.bits, narrow);
        UInt64ToDecimal(c.bits, wide);
        break;
      case Kind::kInt64:
        Int64ToDecimal(static_cast<std::int64_t>(c.bits), narrow);
        Int64ToDecimal(static_cast<std::int64_t>(c.bits), wide);
        break;
    }
    EXPECT_STREQ(c.text, narrow);
    const std::string expected = c.text;
    // The ASCII expectation is widened character by character so it can be compared with the wide
    // output.
    EXPECT_EQ(std::wstring(expected.begin(), expected.end()), std::wstring(wide));
  }
}

}  // namespace
}  // namespace setup
