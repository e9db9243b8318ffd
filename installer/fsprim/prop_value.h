#pragma once
// The tagged property value that item properties cross the archive library's interface
// in: a PROPVARIANT that owns its string and clears itself.

#include <windows.h>

#include <propidl.h>

#include <cstdint>
#include <new>

namespace setup {

// The only exception the installer raises: a property string could not be allocated.
// Archive callbacks must catch it before returning to the archive library.
class PropValueOutOfMemory : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "out of memory"; }
};

class PropValue : public PROPVARIANT {
 public:
  PropValue() noexcept;
  PropValue(const PropValue& other);
  PropValue& operator=(const PropValue& other);
  ~PropValue();

  // Each assignment clears the held value first. Booleans are stored as VARIANT_TRUE
  // (all bits set) and VARIANT_FALSE.
  PropValue& operator=(bool value) noexcept;
  PropValue& operator=(std::uint8_t value) noexcept;
  PropValue& operator=(std::int16_t value) noexcept;
  PropValue& operator=(std::uint16_t value) noexcept;
  PropValue& operator=(std::int32_t value) noexcept;
  PropValue& operator=(std::uint32_t value) noexcept;
  PropValue& operator=(std::int64_t value) noexcept;
  PropValue& operator=(std::uint64_t value) noexcept;
  PropValue& operator=(const FILETIME& value) noexcept;
  PropValue& operator=(const wchar_t* value);         // throws PropValueOutOfMemory
  void SetString(const wchar_t* value, UINT length);  // throws PropValueOutOfMemory

  // Releases a string and leaves the value empty (VT_EMPTY).
  void Clear() noexcept;

  // Moves the value into a caller's PROPVARIANT (which becomes the caller's to clear)
  // and leaves this one empty. `out` must not hold anything that needs releasing.
  void Detach(PROPVARIANT* out) noexcept;
};

}  // namespace setup
