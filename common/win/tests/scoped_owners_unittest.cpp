/*
 * Checks three owners, each by keeping the raw value and probing it after the owner is gone. The
 * first is a registry key that is closed at scope end. The second is process information whose
 * process and thread handles are both closed. The third is a GDI pen selection that is undone
 * before the selected pen is deleted.
 */
#include <gtest/gtest.h>

#include "win/scoped_gdi.h"
#include "win/scoped_process_information.h"
#include "win/scoped_registry_key.h"

namespace {

bool HandleIsOpen(HANDLE handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(handle, &flags) != FALSE;
}

TEST(ScopedRegistryKeyTest, ClosesTheKeyOnce) {
  HKEY raw = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &raw));
  {
    win::ScopedRegistryKey key(raw);
    EXPECT_TRUE(key.valid());
  }
  DWORD subkeys = 0;
  // A query on the raw key fails because the owner has already closed it.
  EXPECT_NE(ERROR_SUCCESS,
            ::RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr));
}

TEST(ScopedProcessInformationTest, ClosesProcessAndThread) {
  // CreateProcessW may write into its command-line buffer, so this is a writable array rather than
  // a literal.
  wchar_t command[] = L"cmd.exe /c exit 7";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION raw = {};
  ASSERT_TRUE(::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &raw));
  {
    win::ScopedProcessInformation child(raw);
    ASSERT_TRUE(child.valid());
    EXPECT_EQ(raw.dwProcessId, child.process_id());
    // Waits at most 60 seconds. Exit code 7 then shows that the process handle refers to this
    // child.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(child.process(), 60000));
    DWORD code = 0;
    EXPECT_TRUE(::GetExitCodeProcess(child.process(), &code));
    EXPECT_EQ(7u, code);
  }
  // Both handles were copied out before the owner took them, so this probes the very handles the
  // owner closed.
  EXPECT_FALSE(HandleIsOpen(raw.hProcess));
  EXPECT_FALSE(HandleIsOpen(raw.hThread));
}

TEST(ScopedGdiTest, SelectionIsUndoneBeforeTheObjectGoes) {
  win::ScopedMemoryDc dc(::CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc.valid());
  const HGDIOBJ original = ::GetCurrentObject(dc.get(), OBJ_PEN);
  HPEN raw_pen = nullptr;
  {
    win::ScopedPen pen(::CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    raw_pen = pen.get();
    // Declared after the pen so it is destroyed first. The original pen goes back into the DC
    // before the pen itself is deleted.
    win::ScopedSelectObject selected(dc.get(), pen.get());
    EXPECT_EQ(static_cast<HGDIOBJ>(raw_pen), ::GetCurrentObject(dc.get(), OBJ_PEN));
  }
  EXPECT_EQ(original, ::GetCurrentObject(dc.get(), OBJ_PEN));
  // GetObjectType answers 0 for a handle that no longer names a GDI object.
  EXPECT_EQ(0, ::GetObjectType(raw_pen));  // deleted
}

}  // namespace
