#pragma once
// Decimal text of numbers, narrow or wide, terminated. A buffer of
// kDecimalTextCapacity characters always suffices.

#include <cstdint>

namespace setup {

constexpr int kDecimalTextCapacity = 24;

void UInt32ToDecimal(std::uint32_t value, char* out);
void UInt32ToDecimal(std::uint32_t value, wchar_t* out);
void UInt64ToDecimal(std::uint64_t value, char* out);
void UInt64ToDecimal(std::uint64_t value, wchar_t* out);
void Int64ToDecimal(std::int64_t value, char* out);
void Int64ToDecimal(std::int64_t value, wchar_t* out);

}  // namespace setup
