#include "fsprim/decimal_text.h"

namespace setup {
namespace {

// Digits come out least significant first, so they are gathered in scratch and copied
// out in reverse. Division happens in the width of `Unsigned`.
template <typename Unsigned, typename Char>
void WriteDigits(Unsigned value, Char* out) {
  Char scratch[kDecimalTextCapacity];
  int count = 0;
  do {
    scratch[count++] = static_cast<Char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = scratch[--count];
  *out = 0;
}

template <typename Char>
void WriteSigned(std::int64_t value, Char* out) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = static_cast<Char>('-');
    // Negating in unsigned arithmetic keeps INT64_MIN representable.
    magnitude = 0 - magnitude;
  }
  WriteDigits(magnitude, out);
}

}  // namespace

void UInt32ToDecimal(std::uint32_t value, char* out) {
  WriteDigits(value, out);
}
void UInt32ToDecimal(std::uint32_t value, wchar_t* out) {
  WriteDigits(value, out);
}
void UInt64ToDecimal(std::uint64_t value, char* out) {
  WriteDigits(value, out);
}
void UInt64ToDecimal(std::uint64_t value, wchar_t* out) {
  WriteDigits(value, out);
}
void Int64ToDecimal(std::int64_t value, char* out) {
  WriteSigned(value, out);
}
void Int64ToDecimal(std::int64_t value, wchar_t* out) {
  WriteSigned(value, out);
}

}  // namespace setup
