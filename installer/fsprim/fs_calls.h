#pragma once
// The platform calls that path lookup, chain creation and forced deletion make, gathered
// in one replaceable table. The real table is used everywhere; tests install a scripted
// one for what Wine cannot produce (network shares, named data streams, a platform
// without stream enumeration).

#include <windows.h>

#include "win/replaceable_calls.h"

namespace setup {

using FindFirstStreamFn = HANDLE(WINAPI*)(LPCWSTR, STREAM_INFO_LEVELS, LPVOID, DWORD);
using FindNextStreamFn = BOOL(WINAPI*)(HANDLE, LPVOID);

struct FsCalls {
  HANDLE(WINAPI* find_first_file)(LPCWSTR, LPWIN32_FIND_DATAW);
  BOOL(WINAPI* find_close)(HANDLE);  // closes file and stream searches alike
  DWORD(WINAPI* get_file_attributes)(LPCWSTR);
  BOOL(WINAPI* create_directory)(LPCWSTR, LPSECURITY_ATTRIBUTES);
  BOOL(WINAPI* set_file_attributes)(LPCWSTR, DWORD);
  BOOL(WINAPI* delete_file)(LPCWSTR);
  FindFirstStreamFn find_first_stream;  // null where kernel32 lacks it
  FindNextStreamFn find_next_stream;    // null where kernel32 lacks it
};

// The real calls. The two stream entry points are looked up in kernel32 once, at first
// use, and never change afterwards.
const FsCalls& PlatformFsCalls();

// The table in force: the platform's unless a test has replaced it.
const FsCalls& CurrentFsCalls();

// The table in force, behind CurrentFsCalls.
win::ReplaceableCalls<FsCalls>& FsCallsTable();

// Puts `calls` in force for the lifetime of the object (tests only; not thread-safe).
class ScopedFsCallsForTesting : public win::ReplaceableCalls<FsCalls>::ScopedOverride {
 public:
  explicit ScopedFsCallsForTesting(const FsCalls& calls) : ScopedOverride(FsCallsTable(), calls) {}
};

}  // namespace setup
