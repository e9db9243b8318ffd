/*
 * Exercises installation registration against the live registry: the uninstall entry's text
 * values, the Installed marker under the app-paths key, reading back the install source, and the
 * URL protocol under the classes root. The fixture deletes those keys before and after each test,
 * so no test sees another's values. Several tests first plant values of odd types or spellings, to
 * show what a later registration leaves alone and what it rewrites.
 */
#include "setup/registration.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/registry_values.h"
#include "util/path_length.h"
#include "win/scoped_registry_key.h"

namespace setup {
namespace {

// Ends in a backslash because registration appends file names such as Lumeno.exe directly to the
// folder.
constexpr wchar_t kFolder[] = L"C:\\Program Files\\Lumeno\\";

// Fails the test when the value is missing; a null name reads the key's default value.
std::wstring Text(HKEY root, const wchar_t* key, const wchar_t* name) {
  std::wstring text;
  EXPECT_TRUE(ReadTextValue(root, key, name, &text)) << key << L" " << (name ? name : L"");
  return text;
}

// RegDeleteTreeW empties a key but keeps it, so RegDeleteKeyW follows to remove the key itself;
// failures are ignored because the keys are often absent.
void DeleteRegistration() {
  ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
  ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAppPathsKey);
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kAppPathsKey);
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kUrlProtocolKey);
  ::RegDeleteKeyW(HKEY_CLASSES_ROOT, kUrlProtocolKey);
}

// RRF_NOEXPAND makes a REG_EXPAND_SZ value report its own type instead of being expanded; null
// data and size ask for the type alone.
DWORD TypeOf(const wchar_t* key, const wchar_t* name) {
  DWORD type = REG_NONE;
  EXPECT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_ANY | RRF_NOEXPAND,
                                          &type, nullptr, nullptr));
  return type;
}

// Writes a value of any type, so tests can plant data that registration itself would not write. An
// ASSERT here ends only this helper, not the calling test.
void SetValue(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  HKEY created = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &created, nullptr));
  const win::ScopedRegistryKey handle(created);
  ::RegSetValueExW(handle.get(), name, 0, type, static_cast<const BYTE*>(data), size);
}

class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override { DeleteRegistration(); }
  void TearDown() override { DeleteRegistration(); }
};

TEST_F(RegistrationTest, InstallationWritesTheMarkerAndTheUninstallEntry) {
  EXPECT_FALSE(IsMarkedInstalled());
  RegisterInstallation(kFolder);
  EXPECT_TRUE(IsMarkedInstalled());

  const struct {
    const wchar_t* name;
    std::wstring data;
  } kValues[] = {
      {L"DisplayIcon", std::wstring(kFolder) + L"Lumeno.exe"},
      {L"DisplayName", L"Lumeno"},
      {L"UninstallString", std::wstring(kFolder) + L"Uninst.exe"},
      {L"DisplayVersion", L"1.0.0.1"},
      {L"URLInfoAbout", L"https://www.zorq-tutoring.cn"},
      {L"Publisher", L"Zorq Online Tutoring Ltd."},
      {L"InstallSource", kFolder},
  };
  for (const auto& value : kValues) {
    EXPECT_EQ(value.data, Text(HKEY_LOCAL_MACHINE, kUninstallKey, value.name)) << value.name;
  }
  EXPECT_EQ(28u, Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"URLInfoAbout").size());
  EXPECT_EQ(25u, Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"Publisher").size());

  // The marker must be a REG_DWORD holding 1; size starts at the buffer's capacity of four bytes.
  DWORD type = 0, data = 0, size = sizeof(data);
  ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_LOCAL_MACHINE, kAppPathsKey, L"Installed",
                                          RRF_RT_ANY, &type, &data, &size));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  EXPECT_EQ(1u, data);

  wchar_t source[kMaxPathChars] = L"untouched";
  ASSERT_TRUE(ReadInstallSource(source, kMaxPathChars));
  EXPECT_STREQ(kFolder, source);
}

// The system itself drops writes of identical data, so a value that was left alone is
// told by its type: a text stored as REG_EXPAND_SZ stays so only when not rewritten.
TEST_F(RegistrationTest, SecondInstallationRewritesOnlyChangedValuesAndTheMarker) {
  RegisterInstallation(kFolder);
  const wchar_t name[] = L"Lumeno";
  // Same text as registration writes, but typed REG_EXPAND_SZ: if that type survives the next run,
  // the value was not rewritten.
  SetValue(kUninstallKey, L"DisplayName", REG_EXPAND_SZ, name, sizeof(name));
  const wchar_t old_version[] = L"0.9";
  SetValue(kUninstallKey, L"DisplayVersion", REG_EXPAND_SZ, old_version, sizeof(old_version));
  const DWORD one = 1;
  // Same four bytes as the marker but typed REG_BINARY; expecting REG_DWORD afterwards shows the
  // marker is rewritten even when its data is unchanged.
  SetValue(kAppPathsKey, L"Installed", REG_BINARY, &one, sizeof(one));

  RegisterInstallation(kFolder);
  EXPECT_EQ(static_cast<DWORD>(REG_EXPAND_SZ), TypeOf(kUninstallKey, L"DisplayName"));
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), TypeOf(kUninstallKey, L"DisplayVersion"));
  EXPECT_EQ(L"1.0.0.1", Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion"));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), TypeOf(kAppPathsKey, L"Installed"));
}

TEST_F(RegistrationTest, FolderWithoutBackslashGetsOneOnlyInTheInstallSource) {
  RegisterInstallation(L"D:\\Apps\\Lumeno");
  EXPECT_EQ(L"D:\\Apps\\Lumeno\\", Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallSource"));
  // Only InstallSource gains a backslash; the file paths are plain concatenation, so
  // D:\Apps\Lumeno plus Lumeno.exe gives D:\Apps\LumenoLumeno.exe.
  EXPECT_EQ(L"D:\\Apps\\LumenoLumeno.exe", Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon"));
  EXPECT_EQ(L"D:\\Apps\\LumenoUninst.exe",
            Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString"));
}

TEST_F(RegistrationTest, InstallSourceGetsABackslashWhenStoredWithoutOne) {
  ASSERT_TRUE(WriteTextValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallSource", L"E:\\Old",
                             TextCompare::kCaseSensitive));
  wchar_t source[kMaxPathChars] = {};
  ASSERT_TRUE(ReadInstallSource(source, kMaxPathChars));
  // E:\Old becomes E:\Old\, seven characters, which need eight units with the terminator; the
  // four-unit buffer below is too small.
  EXPECT_STREQ(L"E:\\Old\\", source);
  wchar_t small[4] = L"abc";
  EXPECT_FALSE(ReadInstallSource(small, 4));  // does not fit: untouched
  EXPECT_STREQ(L"abc", small);
}

TEST_F(RegistrationTest, WithoutAnEntryNothingIsReadAndTheBufferStays) {
  wchar_t source[kMaxPathChars] = L"untouched";
  EXPECT_FALSE(ReadInstallSource(source, kMaxPathChars));
  EXPECT_STREQ(L"untouched", source);
  EXPECT_FALSE(IsMarkedInstalled());
}

TEST_F(RegistrationTest, MarkerCountsOnlyWhenItsFirstUnitIsOne) {
  const struct {
    DWORD type;
    DWORD data;
    bool installed;
  } kCases[] = {{REG_DWORD, 1, true},
                {REG_DWORD, 0, false},
                {REG_DWORD, 0x10001, true},
                {REG_DWORD, 2, false},
                {REG_BINARY, 1, true}};
  for (const auto& test : kCases) {
    SetValue(kAppPathsKey, L"Installed", test.type, &test.data, sizeof(test.data));
    EXPECT_EQ(test.installed, IsMarkedInstalled()) << test.type << " " << test.data;
  }
}

TEST_F(RegistrationTest, UrlProtocolRunsTheClientWithTheLink) {
  EXPECT_TRUE(RegisterUrlProtocol(kFolder));
  // The URL Protocol value exists and is empty, the command is the quoted program path followed by
  // %1, and the protocol key's default value stays unset.
  EXPECT_EQ(L"", Text(HKEY_CLASSES_ROOT, kUrlProtocolKey, L"URL Protocol"));
  EXPECT_EQ(L"\"C:\\Program Files\\Lumeno\\Lumeno.exe\" %1",
            Text(HKEY_CLASSES_ROOT, kUrlCommandKey, nullptr));
  std::wstring none;
  EXPECT_FALSE(ReadTextValue(HKEY_CLASSES_ROOT, kUrlProtocolKey, nullptr, &none));
}

TEST_F(RegistrationTest, CommandDifferingOnlyInCaseCountsAsRegisteredAndStays) {
  const wchar_t upper[] = L"\"C:\\PROGRAM FILES\\LUMENO\\LUMENO.EXE\" %1";
  ASSERT_TRUE(WriteTextValue(HKEY_CLASSES_ROOT, kUrlCommandKey, nullptr, upper,
                             TextCompare::kCaseSensitive));
  // A command matching the wanted one apart from case is accepted as is: it is not rewritten, and
  // no URL Protocol value is added; a different folder then does replace the command.
  EXPECT_TRUE(RegisterUrlProtocol(kFolder));
  EXPECT_EQ(upper, Text(HKEY_CLASSES_ROOT, kUrlCommandKey, nullptr));
  std::wstring marker;
  EXPECT_FALSE(ReadTextValue(HKEY_CLASSES_ROOT, kUrlProtocolKey, L"URL Protocol", &marker));

  EXPECT_TRUE(RegisterUrlProtocol(L"D:\\Elsewhere\\"));
  EXPECT_EQ(L"\"D:\\Elsewhere\\Lumeno.exe\" %1", Text(HKEY_CLASSES_ROOT, kUrlCommandKey, nullptr));
}

}  // namespace
}  // namespace setup
