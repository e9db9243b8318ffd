#include "setup/install_progress.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace setup {
namespace {

TEST(ExtractionPercentTest, MovesFromZeroToNinetyAndStaysWithin) {
  constexpr std::uint64_t kGiB = 1ull << 30;
  const struct {
    std::uint64_t extracted;
    std::uint64_t total;
    int percent;
  } kCases[] = {
      {300, 900, 30},
      {900, 900, 90},
      {0, 900, 0},
      {899, 900, 89},  // truncated toward zero
      {0, 0, 0},
      {500, 0, 0},               // an empty payload never divides by zero
      {1800, 900, 90},           // a second run continues the total: capped
      {3 * kGiB, 4 * kGiB, 67},  // beyond 32 bits
      {5 * kGiB, 4 * kGiB, 90},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(test.percent, ExtractionPercent(test.extracted, test.total))
        << test.extracted << "/" << test.total;
  }
}

}  // namespace
}  // namespace setup
