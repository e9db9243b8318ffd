#include "fsprim/fs_calls.h"

namespace setup {
namespace {

// GetProcAddress hands out a generic function pointer; going through void(*)() keeps the
// conversion to the real signature free of cast-function-type warnings.
template <typename Fn>
Fn LookupKernel32(const char* name) {
  const HMODULE kernel32 = ::GetModuleHandleA("kernel32.dll");
  if (kernel32 == nullptr) return nullptr;
  const FARPROC proc = ::GetProcAddress(kernel32, name);
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

FsCalls LoadPlatformFsCalls() {
  FsCalls calls;
  calls.find_first_file = ::FindFirstFileW;
  calls.find_close = ::FindClose;
  calls.get_file_attributes = ::GetFileAttributesW;
  calls.create_directory = ::CreateDirectoryW;
  calls.set_file_attributes = ::SetFileAttributesW;
  calls.delete_file = ::DeleteFileW;
  // Stream enumeration is missing from older kernels; callers treat null as "not
  // implemented".
  calls.find_first_stream = LookupKernel32<FindFirstStreamFn>("FindFirstStreamW");
  calls.find_next_stream = LookupKernel32<FindNextStreamFn>("FindNextStreamW");
  return calls;
}

}  // namespace

const FsCalls& PlatformFsCalls() {
  static const FsCalls calls = LoadPlatformFsCalls();
  return calls;
}

win::ReplaceableCalls<FsCalls>& FsCallsTable() {
  static win::ReplaceableCalls<FsCalls> table(&PlatformFsCalls());
  return table;
}

const FsCalls& CurrentFsCalls() {
  return FsCallsTable().in_force();
}

}  // namespace setup
