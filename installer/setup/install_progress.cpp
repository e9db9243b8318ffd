/*
 * Turns extraction byte counts into the wizard's 0 to 90 percent, handling empty and finished
 * payloads before any division.
 */
#include "setup/install_progress.h"

namespace setup {

int ExtractionPercent(std::uint64_t extracted, std::uint64_t total) {
  if (total == 0) return 0;
  if (extracted >= total) return kExtractionEndPercent;
  // Example: 50 of 200 bytes gives 22.5, returned as 22.
  const double percent =
      static_cast<double>(extracted) / static_cast<double>(total) * kExtractionEndPercent;
  if (percent <= 0) return 0;
  return percent >= kExtractionEndPercent ? kExtractionEndPercent : static_cast<int>(percent);
}

}  // namespace setup
