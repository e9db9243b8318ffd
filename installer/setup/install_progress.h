#pragma once
// The wizard's progress while the payload is extracted: 0 to 90 percent.

#include <cstdint>

namespace setup {

inline constexpr int kExtractionEndPercent = 90;

// extracted ÷ total × 90, truncated toward zero and kept within 0..90; 0 for an empty
// payload (total 0).
int ExtractionPercent(std::uint64_t extracted, std::uint64_t total);

}  // namespace setup
