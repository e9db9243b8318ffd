// Stands in for the installed client in the installation tests: records that it was
// started (one line per start, appended to the file that ZORQ_TEST_CLIENT_MARKER names)
// and ends.

#include <windows.h>

#include "win/scoped_handle.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  wchar_t marker[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"ZORQ_TEST_CLIENT_MARKER", marker, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  const win::ScopedHandle file(::CreateFileW(marker, FILE_APPEND_DATA,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), "started\n", 8, &written, nullptr) && written == 8 ? 0 : 1;
}
