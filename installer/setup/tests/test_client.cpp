// Stands in for the installed client in the installation tests: records that it was
// started (in the file that ZORQ_TEST_CLIENT_MARKER names) and ends.

#include <windows.h>

#include "win/scoped_handle.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  wchar_t marker[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"ZORQ_TEST_CLIENT_MARKER", marker, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  const win::ScopedHandle file(::CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
  return file ? 0 : 1;
}
