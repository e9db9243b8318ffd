#pragma once
// Move-only owners of Win32 handles. Each closes what it holds exactly once and keeps
// the thread's last error intact across the close, so callers can report the failure
// that made them give up.

#include <windows.h>

#include <utility>

namespace win {

// Traits: using Handle = ...; static bool IsValid(Handle); static Handle Null(); static void
// Close(Handle);
template <typename Traits>
class ScopedGeneric {
 public:
  using Handle = typename Traits::Handle;

  ScopedGeneric() noexcept : handle_(Traits::Null()) {}
  explicit ScopedGeneric(Handle handle) noexcept : handle_(handle) {}
  ScopedGeneric(ScopedGeneric&& other) noexcept : handle_(other.release()) {}
  ScopedGeneric& operator=(ScopedGeneric&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ScopedGeneric(const ScopedGeneric&) = delete;
  ScopedGeneric& operator=(const ScopedGeneric&) = delete;
  ~ScopedGeneric() { reset(); }

  bool valid() const noexcept { return Traits::IsValid(handle_); }
  explicit operator bool() const noexcept { return valid(); }
  Handle get() const noexcept { return handle_; }

  Handle release() noexcept { return std::exchange(handle_, Traits::Null()); }

  void reset(Handle handle = Traits::Null()) noexcept {
    Handle old = std::exchange(handle_, handle);
    if (Traits::IsValid(old)) {
      const DWORD error = ::GetLastError();
      Traits::Close(old);
      ::SetLastError(error);
    }
  }

 private:
  Handle handle_;
};

// Kernel objects: both null and INVALID_HANDLE_VALUE mean "nothing held", since
// CreateFileW fails with the latter and CreateFileMappingW/OpenProcess with the former.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static Handle Null() { return nullptr; }
  static void Close(Handle h) { ::CloseHandle(h); }
};
using ScopedHandle = ScopedGeneric<KernelHandleTraits>;

// Searches of FindFirstFileW/FindFirstFileExW/FindFirstStreamW.
struct FindHandleTraits {
  using Handle = HANDLE;
  static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static Handle Null() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { ::FindClose(h); }
};
using ScopedFindHandle = ScopedGeneric<FindHandleTraits>;

// Traits of the many handles for which only null means "nothing held", closed by `close`.
template <typename T, auto close>
struct NullIsEmptyTraits {
  using Handle = T;
  static bool IsValid(Handle h) { return h != nullptr; }
  static Handle Null() { return nullptr; }
  static void Close(Handle h) { close(h); }
};

// Views of MapViewOfFile.
using ScopedMappedView = ScopedGeneric<NullIsEmptyTraits<void*, &::UnmapViewOfFile>>;

// Modules of LoadLibraryW/LoadLibraryExW.
using ScopedModule = ScopedGeneric<NullIsEmptyTraits<HMODULE, &::FreeLibrary>>;

}  // namespace win
