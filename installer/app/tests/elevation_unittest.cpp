#include "app/elevation.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace setup {
namespace {

// A scripted system for the calls of the elevation seam.
struct FakeSystem {
  bool version_readable = true;
  DWORD major = 6;
  DWORD minor = 0;
  bool token_opens = true;
  bool token_answers = true;
  DWORD bytes_returned = sizeof(TOKEN_ELEVATION);
  DWORD elevated = 0;

  int launches = 0;
  std::wstring verb, file, parameters;
  bool directory_given = false;
  int show = -1;
  ULONG mask = 0;
};
FakeSystem* g_fake = nullptr;

BOOL WINAPI FakeGetVersionEx(OSVERSIONINFOW* version) {
  EXPECT_EQ(276u, version->dwOSVersionInfoSize);
  if (!g_fake->version_readable) return FALSE;
  version->dwMajorVersion = g_fake->major;
  version->dwMinorVersion = g_fake->minor;
  return TRUE;
}

BOOL WINAPI FakeOpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  EXPECT_EQ(static_cast<DWORD>(TOKEN_QUERY), access);
  if (!g_fake->token_opens) return FALSE;
  return ::OpenProcessToken(process, access, token);  // a real handle, closed by the caller
}

BOOL WINAPI FakeGetTokenInformation(HANDLE, TOKEN_INFORMATION_CLASS kind, void* out, DWORD size,
                                    DWORD* returned) {
  EXPECT_EQ(TokenElevation, kind);
  EXPECT_EQ(4u, size);
  if (!g_fake->token_answers) return FALSE;
  static_cast<TOKEN_ELEVATION*>(out)->TokenIsElevated = g_fake->elevated;
  *returned = g_fake->bytes_returned;
  return TRUE;
}

BOOL WINAPI FakeShellExecuteEx(SHELLEXECUTEINFOW* info) {
  ++g_fake->launches;
  g_fake->verb = info->lpVerb ? info->lpVerb : L"";
  g_fake->file = info->lpFile ? info->lpFile : L"";
  g_fake->parameters = info->lpParameters ? info->lpParameters : L"";
  g_fake->directory_given = info->lpDirectory != nullptr;
  g_fake->show = info->nShow;
  g_fake->mask = info->fMask;
  info->hProcess = nullptr;
  return TRUE;
}

constexpr ElevationCalls kFakeCalls = {&FakeGetVersionEx, &FakeOpenProcessToken,
                                       &FakeGetTokenInformation, &FakeShellExecuteEx};

class ElevationTest : public ::testing::Test {
 protected:
  ElevationTest() : scoped_(kFakeCalls) { g_fake = &fake_; }
  ~ElevationTest() override { g_fake = nullptr; }

  bool Relaunch(std::vector<const wchar_t*> arguments) {
    arguments.insert(arguments.begin(), L"Installer.exe");
    return RelaunchElevatedIfNeeded(static_cast<int>(arguments.size()), arguments.data());
  }

  FakeSystem fake_;
  ScopedElevationCallsForTesting scoped_;
};

std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// What the system's own splitting makes of `line` after a program name.
std::vector<std::wstring> Split(const std::wstring& line) {
  int count = 0;
  wchar_t** values = ::CommandLineToArgvW((L"p.exe " + line).c_str(), &count);
  std::vector<std::wstring> split(values + 1, values + count);
  ::LocalFree(values);
  return split;
}

TEST_F(ElevationTest, VersionGates) {
  const struct {
    bool readable;
    DWORD major, minor;
    bool nt6, filter;
  } kCases[] = {
      {true, 6, 0, true, false},  // passes the elevation test, not the filter gate
      {true, 6, 1, true, true},   {true, 6, 2, true, true},    {true, 5, 1, false, false},
      {true, 5, 2, false, false}, {false, 6, 2, false, false},  // unreadable: both false
  };
  for (const auto& test : kCases) {
    fake_.version_readable = test.readable;
    fake_.major = test.major;
    fake_.minor = test.minor;
    EXPECT_EQ(test.nt6, IsNt6OrLater()) << test.major << "." << test.minor;
    EXPECT_EQ(test.filter, IsMessageFilterAvailable()) << test.major << "." << test.minor;
  }
}

TEST_F(ElevationTest, ElevationComesFromTheTokenOnly) {
  fake_.elevated = 1;
  EXPECT_TRUE(IsElevated());
  fake_.bytes_returned = 2;  // anything but exactly 4 bytes is not an answer
  EXPECT_FALSE(IsElevated());
  fake_.bytes_returned = 4;
  fake_.token_answers = false;
  EXPECT_FALSE(IsElevated());
  fake_.token_answers = true;
  fake_.token_opens = false;
  EXPECT_FALSE(IsElevated());
  fake_.token_opens = true;
  fake_.elevated = 0;
  EXPECT_FALSE(IsElevated());
}

TEST_F(ElevationTest, JoinedArgumentsSplitBackIntoTheSameArguments) {
  const struct {
    std::vector<const wchar_t*> arguments;
    const wchar_t* joined;
  } kCases[] = {
      {{}, L""},
      {{L"/upgrade", L"C:\\my folder"}, L"/upgrade \"C:\\my folder\""},
      {{L"-s", L"plain"}, L"-s \"plain\""},
      {{L"say \"hi\""}, L"\"say \\\"hi\\\"\""},
      {{L"C:\\dir\\"}, L"\"C:\\dir\\\\\""},            // trailing backslash
      {{L"a\\\\\"b"}, L"\"a\\\\\\\\\\\"b\""},          // backslashes before a quote
      {{L"a\\b\\\\c"}, L"\"a\\b\\\\c\""},              // other backslashes stay
      {{L""}, L"\"\""},                                // an empty argument survives
      {{L"/dir=C:\\a b\\"}, L"\"/dir=C:\\a b\\\\\""},  // a switch with a space
      {{L"/k", L"-"}, L"/k -"},
  };
  for (const auto& test : kCases) {
    std::vector<const wchar_t*> argv = test.arguments;
    argv.insert(argv.begin(), L"Installer.exe");
    const std::wstring joined = JoinArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(test.joined, joined);
    const std::vector<std::wstring> expected(test.arguments.begin(), test.arguments.end());
    EXPECT_EQ(expected, Split(joined)) << testing::PrintToString(joined);
  }
}

TEST_F(ElevationTest, RelaunchesElevatedWithTheMarkerAndTheArgumentsAsTyped) {
  EXPECT_TRUE(Relaunch({L"/upgrade", L"C:\\my folder"}));
  EXPECT_EQ(1, fake_.launches);
  EXPECT_EQ(L"runas", fake_.verb);
  EXPECT_EQ(OwnPath(), fake_.file);
  EXPECT_EQ(L"runas /upgrade \"C:\\my folder\"", fake_.parameters);
  EXPECT_FALSE(fake_.directory_given);
  EXPECT_EQ(SW_SHOW, fake_.show);
  EXPECT_EQ(0x440u, fake_.mask);
  // The relaunched program sees the marker first, then the same arguments.
  EXPECT_EQ((std::vector<std::wstring>{L"runas", L"/upgrade", L"C:\\my folder"}),
            Split(fake_.parameters));
}

TEST_F(ElevationTest, NoRelaunchWhenElevatedMarkedOrOlderOrUnknownSystem) {
  fake_.elevated = 1;
  EXPECT_FALSE(Relaunch({L"/upgrade"}));
  fake_.elevated = 0;
  EXPECT_FALSE(Relaunch({L"runas", L"/upgrade"}));  // goes on without elevation
  fake_.major = 5;
  EXPECT_FALSE(Relaunch({L"/upgrade"}));
  fake_.major = 6;
  fake_.version_readable = false;
  EXPECT_FALSE(Relaunch({L"/upgrade"}));
  EXPECT_EQ(0, fake_.launches);

  fake_.version_readable = true;
  EXPECT_TRUE(Relaunch({L"RunAs"}));  // not the marker
  EXPECT_EQ(1, fake_.launches);
}

TEST_F(ElevationTest, LongCommandLinesAreRelaunchedWholeOrNotAtAll) {
  const std::wstring long_argument(600, L'x');
  EXPECT_TRUE(Relaunch({L"/upgrade", long_argument.c_str()}));
  EXPECT_EQ((std::vector<std::wstring>{L"runas", L"/upgrade", long_argument}),
            Split(fake_.parameters));

  const std::wstring too_long(33000, L'y');
  EXPECT_FALSE(RelaunchElevated(too_long.c_str()));
  EXPECT_EQ(1, fake_.launches);
  // The instance still ends: it does not install unelevated.
  EXPECT_TRUE(Relaunch({too_long.c_str()}));
  EXPECT_EQ(1, fake_.launches);
}

TEST(ElevationUnderWineTest, ProcessesAreAlreadyElevatedSoTheRealPathDoesNotRelaunch) {
  // Only the answer is checked here: a relaunch would really start a program.
  EXPECT_TRUE(IsElevated());
}

}  // namespace
}  // namespace setup
