// The main window demo of the real Lumeno.exe under Wine, read back from its log.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testutil/test_files.h"
#include "testutil/test_process.h"

namespace {

using Lines = std::vector<std::string>;

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(LumenoBrowserHostTest, ShowsTheMainWindowWithTabsUntilTheTimeIsUp) {
  const std::wstring program = testutil::HostPath(LUMENO_PATH);
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
  for (const wchar_t* show : {L"main", L"tour"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(show)));
    testutil::TempFolder temp;
    const std::wstring log = temp / L"lumeno.log";
    const testutil::ProcessResult result = testutil::RunProcess(
        testutil::QuotedArgument(program) + L" --show " + show +
            L" --lang 1033 --exit-after 2 --log " + testutil::QuotedArgument(log),
        folder);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(0u, result.exit_code) << result.output;
    const Lines lines = testutil::ReadLines(log);
    ASSERT_GE(lines.size(), 4u);
    // The foot bar asks about the devices while the window is built, before it is announced.
    EXPECT_EQ("IsAudioDeviceAvailable 0", lines.front());
    EXPECT_TRUE(Has(lines, "OnMainFrameCreated"));
    // The last tab opened is the selected one, and its page was placed.
    EXPECT_TRUE(Has(lines, "OnBrowserTabSelected 3"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("OnBrowserFrameResized 3 ", 0) == 0;
    }));
    EXPECT_EQ("OnMainFrameFinalMessage", lines.back());
    EXPECT_EQ(std::wstring(show) == L"tour", Has(lines, "OnWindowCreated"));
  }
}

}  // namespace
