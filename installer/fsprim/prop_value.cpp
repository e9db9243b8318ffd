/*
 * Implements PropValue, a PROPVARIANT subclass that is either empty or holds one value it owns.
 * Every setter calls Clear before storing, so any previous string is released first. ResetToEmpty
 * is the common end state after clearing, after a failed copy and after Detach. Strings are
 * allocated as BSTRs, and a failed allocation throws PropValueOutOfMemory.
 */
#include "fsprim/prop_value.h"

#include <oleauto.h>

namespace setup {
namespace {

// Empties a PROPVARIANT without releasing anything it points to.
void ResetToEmpty(PROPVARIANT* value) {
  // Zeroing the eight-byte union member also nulls bstrVal, which the string copy path relies on
  // when the source string is null.
  value->vt = VT_EMPTY;
  value->wReserved1 = 0;
  value->wReserved2 = 0;
  value->wReserved3 = 0;
  value->uhVal.QuadPart = 0;
}

}  // namespace

// Value-initialising the base zeroes it before ResetToEmpty sets the empty state explicitly.
PropValue::PropValue() noexcept : PROPVARIANT() {
  ResetToEmpty(this);
}

// Delegating to the default constructor leaves the object empty, so the Clear inside the
// assignment has nothing to release.
PropValue::PropValue(const PropValue& other) : PropValue() {
  *this = other;
}

PropValue& PropValue::operator=(const PropValue& other) {
  if (this == &other) return *this;
  Clear();
  // Non-string kinds go through PropVariantCopy; on failure the partly written target is reset
  // before the throw.
  if (other.vt != VT_BSTR) {
    if (FAILED(::PropVariantCopy(this, &other))) {
      ResetToEmpty(this);
      throw PropValueOutOfMemory();
    }
    return *this;
  }
  // Copy the string with its recorded length so embedded nulls survive.
  if (other.bstrVal != nullptr) {
    const BSTR copy = ::SysAllocStringLen(other.bstrVal, ::SysStringLen(other.bstrVal));
    if (copy == nullptr) throw PropValueOutOfMemory();
    bstrVal = copy;
  }
  // Also reached with a null source string, giving VT_BSTR with the null bstrVal left by Clear. On
  // allocation failure the throw comes first and leaves the value empty.
  vt = VT_BSTR;
  return *this;
}

PropValue::~PropValue() {
  Clear();
}

PropValue& PropValue::operator=(bool value) noexcept {
  Clear();
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return *this;
}

PropValue& PropValue::operator=(std::uint8_t value) noexcept {
  Clear();
  vt = VT_UI1;
  bVal = value;
  return *this;
}

PropValue& PropValue::operator=(std::int16_t value) noexcept {
  Clear();
  vt = VT_I2;
  iVal = value;
  return *this;
}

PropValue& PropValue::operator=(std::uint16_t value) noexcept {
  Clear();
  vt = VT_UI2;
  uiVal = value;
  return *this;
}

PropValue& PropValue::operator=(std::int32_t value) noexcept {
  Clear();
  vt = VT_I4;
  lVal = value;
  return *this;
}

PropValue& PropValue::operator=(std::uint32_t value) noexcept {
  Clear();
  vt = VT_UI4;
  ulVal = value;
  return *this;
}

PropValue& PropValue::operator=(std::int64_t value) noexcept {
  Clear();
  vt = VT_I8;
  hVal.QuadPart = value;
  return *this;
}

PropValue& PropValue::operator=(std::uint64_t value) noexcept {
  Clear();
  vt = VT_UI8;
  uhVal.QuadPart = value;
  return *this;
}

PropValue& PropValue::operator=(const FILETIME& value) noexcept {
  Clear();
  vt = VT_FILETIME;
  filetime = value;
  return *this;
}

PropValue& PropValue::operator=(const wchar_t* value) {
  Clear();
  const BSTR copy = ::SysAllocString(value);
  // SysAllocString returns null for a null argument, so a null input is stored as a null VT_BSTR
  // rather than treated as an allocation failure.
  if (copy == nullptr && value != nullptr) throw PropValueOutOfMemory();
  vt = VT_BSTR;
  bstrVal = copy;
  return *this;
}

void PropValue::SetString(const wchar_t* value, UINT length) {
  Clear();
  // Copies exactly `length` characters, embedded nulls included.
  const BSTR copy = ::SysAllocStringLen(value, length);
  if (copy == nullptr) throw PropValueOutOfMemory();
  vt = VT_BSTR;
  bstrVal = copy;
}

void PropValue::Clear() noexcept {
  // Only strings are released here; any other kind just has its fields reset.
  if (vt == VT_BSTR) ::VariantClear(reinterpret_cast<VARIANTARG*>(static_cast<PROPVARIANT*>(this)));
  ResetToEmpty(this);
}

// The bitwise copy hands the BSTR pointer to `out`, and resetting this object afterwards keeps the
// destructor from freeing what the caller now owns.
void PropValue::Detach(PROPVARIANT* out) noexcept {
  *out = *static_cast<PROPVARIANT*>(this);
  ResetToEmpty(this);
}

}  // namespace setup
