// Camsel32.dll loaded for real: the capture device's registry marker and the journal.

#include <windows.h>

#include "plugin_test_support.h"
#include "plugins/plugin_exports.h"

namespace {

constexpr wchar_t kDeviceKey[] = L"SOFTWARE\\Lumeno\\VirtualCapturer";

// Answers "(absent)" when the key or value cannot be read, so a removed marker compares as a plain
// string; `size` is in bytes, as RegGetValueW expects.
std::wstring ReadText(const wchar_t* name) {
  wchar_t text[MAX_PATH] = {};
  DWORD size = sizeof(text);
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, kDeviceKey, name, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS)
    return L"(absent)";
  return text;
}

// Install and uninstall each answer 1 when they acted. A second uninstall, with nothing left to
// remove, answers 0 but is still journalled.
TEST(Camsel32Test, InstallWritesTheDeviceMarkerAndUninstallRemovesIt) {
  plugins_test::Plugin camsel(setup::kVirtualScrLibraryName);
  ASSERT_TRUE(camsel.loaded());
  const testutil::TempFolder folder;
  const std::wstring journal = folder / L"journal.txt";
  ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", journal.c_str());

  auto install = camsel.Export<setup::InstallVirtualCapturerFn>("InstallVirtualCapturer");
  auto uninstall = camsel.Export<setup::UninstVirtualCapturerFn>("UninstVirtualCapturer");
  ASSERT_TRUE(install && uninstall);

  EXPECT_EQ(install(), 1);
  EXPECT_EQ(ReadText(L"FriendlyName"), L"Lumeno Virtual Capturer");
  // Module must name Camsel32.dll beside the test program, compared without regard to case.
  EXPECT_EQ(::CompareStringOrdinal(ReadText(L"Module").c_str(), -1,
                                   (testutil::ProgramFolder() + L"Camsel32.dll").c_str(), -1, TRUE),
            CSTR_EQUAL);

  EXPECT_EQ(uninstall(), 1);
  EXPECT_EQ(ReadText(L"FriendlyName"), L"(absent)");
  EXPECT_EQ(uninstall(), 0);

  wchar_t current[MAX_PATH];
  ::GetCurrentDirectoryW(MAX_PATH, current);
  // Three bytes per UTF-16 unit covers any UTF-8 expansion of the current directory's name.
  char cwd[MAX_PATH * 3];
  ::WideCharToMultiByte(CP_UTF8, 0, current, -1, cwd, sizeof(cwd), nullptr, nullptr);
  const std::string suffix = std::string("|cwd=") + cwd;
  // Each call gives one journal line: its name followed by the current directory at the time of
  // the call, the repeated uninstall included.
  const std::vector<std::string> expected = {"InstallVirtualCapturer" + suffix,
                                             "UninstVirtualCapturer" + suffix,
                                             "UninstVirtualCapturer" + suffix};
  EXPECT_EQ(testutil::ReadLines(journal), expected);
  ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", nullptr);
}

}  // namespace
