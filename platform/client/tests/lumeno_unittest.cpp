// The real Lumeno.exe from the client folder under Wine: its command line, and what it
// hears from each small window, read back from its log. --exit-after ends every run: the
// windows close the way a user's close would, asking their delegate first.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil/test_files.h"
#include "testutil/test_process.h"

namespace {

using Lines = std::vector<std::string>;

std::wstring LumenoPath() {
  return testutil::HostPath(LUMENO_PATH);
}

testutil::ProcessResult RunLumeno(const std::wstring& arguments) {
  const std::wstring program = LumenoPath();
  return testutil::RunProcess(testutil::QuotedArgument(program) + L" " + arguments,
                              program.substr(0, program.find_last_of(L'\\') + 1));
}

TEST(LumenoCommandLineTest, BadCommandLineEndsWithUsageAndTwo) {
  const wchar_t* const kBadLines[] = {
      L"--lang",         L"--lang 20x52",    L"--lang 4294967296",
      L"--show nothing", L"--exit-after -1", L"--log \"\" --show msgbox",
      L"--colour red",
  };
  for (const wchar_t* arguments : kBadLines) {
    const testutil::ProcessResult result = RunLumeno(arguments);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exit_code, 2u) << testing::PrintToString(std::wstring(arguments));
    EXPECT_NE(result.output.find("usage: Lumeno.exe"), std::string::npos) << result.output;
  }
}

TEST(LumenoSmallWindowsTest, EachWindowIsHeardUntilTheTimeIsUp) {
  const Lines kOpenAndClosed = {"OnWindowCreated", "OnWindowClosing", "OnWindowDestroyed"};
  const struct {
    const wchar_t* arguments;
    Lines lines;
  } cases[] = {
      // The time is up while the first box is open; the second is not shown any more.
      {L"--show msgbox --lang 1033", kOpenAndClosed},
      {L"--show update --lang 1028", kOpenAndClosed},
      // The window asks the client whether the mode is on before it tells it is there.
      {L"--show protecteye --lang 2052",
       {"IsProtectEyeOn", "OnWindowCreated", "OnWindowClosing", "OnWindowDestroyed"}},
      {L"--show flash --lang 1041", kOpenAndClosed},
      // Each window in turn stops with the first one.
      {L"--show small", kOpenAndClosed},
  };
  for (const auto& c : cases) {
    testutil::TempFolder folder;
    const std::wstring log = folder / L"lumeno.log";
    const testutil::ProcessResult result = RunLumeno(
        std::wstring(c.arguments) + L" --exit-after 1 --log " + testutil::QuotedArgument(log));
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exit_code, 0u) << result.output;
    EXPECT_EQ(testutil::ReadLines(log), c.lines)
        << testing::PrintToString(std::wstring(c.arguments));
  }
}

TEST(LumenoSmallWindowsTest, LogIsAppendedToAndOptional) {
  testutil::TempFolder folder;
  const std::wstring log = folder / L"lumeno.log";
  ASSERT_TRUE(testutil::WriteBytes(log, "earlier line\n"));
  const testutil::ProcessResult logged =
      RunLumeno(L"--show update --exit-after 1 --log " + testutil::QuotedArgument(log));
  EXPECT_EQ(logged.exit_code, 0u) << logged.output;
  EXPECT_EQ(testutil::ReadLines(log),
            (Lines{"earlier line", "OnWindowCreated", "OnWindowClosing", "OnWindowDestroyed"}));

  const testutil::ProcessResult unlogged = RunLumeno(L"--show update --exit-after 1");
  EXPECT_EQ(unlogged.exit_code, 0u) << unlogged.output;
}

}  // namespace
