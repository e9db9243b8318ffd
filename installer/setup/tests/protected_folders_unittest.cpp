/*
 * Checks IsProtectedFolder against real paths resolved through the shell at run time. Drive and
 * share roots in several spellings, the Windows, system, program files, profile and local
 * application data folders, the folder holding all profiles, a parent reached through "..", and
 * the empty string must all be protected, while install folders beneath them must not.
 */
#include "setup/protected_folders.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

namespace setup {
namespace {

std::wstring ShellFolder(int id) {
  wchar_t path[MAX_PATH] = {};
  EXPECT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, id, nullptr, 0, path)));
  return path;
}

TEST(ProtectedFoldersTest, RootsAndWellKnownFoldersAndTheirParentsAreProtected) {
  const std::wstring profile = ShellFolder(CSIDL_PROFILE);
  // Cuts the profile path at its last backslash, so C:\Users\name gives C:\Users.
  const std::wstring profiles = profile.substr(0, profile.find_last_of(L'\\'));
  for (const std::wstring& folder :
       {std::wstring(L"C:\\"), std::wstring(L"C:"), std::wstring(L"c:/"),
        std::wstring(L"\\\\server\\share\\"), ShellFolder(CSIDL_WINDOWS) + L"\\",
        ShellFolder(CSIDL_SYSTEM), ShellFolder(CSIDL_PROGRAM_FILES) + L"\\",
        std::wstring(L"C:\\Program Files\\"), profile + L"\\", profiles + L"\\",
        ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\", ShellFolder(CSIDL_PROGRAM_FILES) + L"\\..\\",
        std::wstring(L"")}) {
    EXPECT_TRUE(IsProtectedFolder(folder.c_str())) << folder;
  }
}

TEST(ProtectedFoldersTest, InstallFoldersAreNot) {
  for (const std::wstring& folder :
       {ShellFolder(CSIDL_PROGRAM_FILES) + L"\\Lumeno\\", std::wstring(L"D:\\Apps\\Lumeno\\"),
        ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Lumeno\\Setup\\",
        ShellFolder(CSIDL_WINDOWS) + L"X\\"}) {
    EXPECT_FALSE(IsProtectedFolder(folder.c_str())) << folder;
  }
}

}  // namespace
}  // namespace setup
