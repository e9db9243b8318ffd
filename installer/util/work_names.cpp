#include "util/work_names.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "util/path_buffer.h"

namespace setup {
namespace {

// Process-wide and unlocked: every caller runs on the one user-interface thread.
unsigned int g_workFileCount = 0;
unsigned int g_workFolderCount = 0;

// The user's temporary folder without its trailing backslash.
bool TempFolder(PathBuffer* folder) {
  wchar_t temp[kMaxPathChars];
  const DWORD length = ::GetTempPathW(kMaxPathChars, temp);
  if (length == 0 || length >= static_cast<DWORD>(kMaxPathChars)) return false;
  if (!folder->Assign(temp, static_cast<int>(length))) return false;
  if (folder->EndsWithSeparator()) {
    folder->data()[folder->length() - 1] = L'\0';
    folder->SyncLength();
  }
  return true;
}

// One step per 30 seconds of uptime.
unsigned int TickValue() {
  return ::GetTickCount() / 30000;
}

// Varies between names made within the same 30 seconds.
unsigned int MixValue(const void* buffer) {
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  // The address as a signed 32-bit number, widened with its sign.
  const auto address = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(buffer));
  const std::uint64_t mixed = (static_cast<std::uint64_t>(counter.QuadPart) * 12345u +
                               static_cast<std::uint64_t>(address)) /
                              5987u;
  return static_cast<unsigned int>(mixed);
}

// Writes the name, or nothing (empty text) when it does not fit.
int Compose(wchar_t* out, size_t capacity, const wchar_t* format, int number) {
  if (capacity > 0) out[0] = L'\0';
  PathBuffer temp;
  if (!TempFolder(&temp)) return 0;
  const int written =
      std::swprintf(out, capacity, format, temp.c_str(), number, TickValue(), MixValue(out));
  if (written < 0 || static_cast<size_t>(written) >= capacity) {
    if (capacity > 0) out[0] = L'\0';
    return 0;
  }
  return 1;
}

}  // namespace

int MakeWorkFileName(wchar_t* out) {
  if (out == nullptr) return 0;
  return Compose(out, kMaxPathChars, L"%ls\\Z9HJ815\\%d_%04X%08X",
                 static_cast<int>(++g_workFileCount));
}

int MakeWorkFolderName(wchar_t* out, int capacity) {
  if (out == nullptr || capacity < 0) return 0;
  return Compose(out, static_cast<size_t>(capacity), L"%ls\\Z9HJ815\\CC%d_%04X%08X\\",
                 static_cast<int>(++g_workFolderCount));
}

}  // namespace setup
