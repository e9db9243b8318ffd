// The main window demo of the real Lumeno.exe under Wine, read back from its log.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testutil/screenshot.h"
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

namespace {

// A shown child window of `parent` of the class, or null.
HWND ShownChild(HWND parent, const wchar_t* class_name) {
  for (HWND child = FindWindowExW(parent, nullptr, class_name, nullptr); child;
       child = FindWindowExW(parent, child, class_name, nullptr)) {
    if (IsWindowVisible(child)) return child;
  }
  return nullptr;
}

TEST(LumenoBrowserHostTest, DrawsItsPageWhereTheLibraryPlacesIt) {
  const std::wstring program = testutil::HostPath(LUMENO_PATH);
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
  testutil::ChildProcess lumeno(program, L"--show main --lang 2052 --exit-after 60", folder);
  ASSERT_TRUE(lumeno.started());
  const HWND main = testutil::WaitForShownWindow(lumeno, L"Lumeno", L"MainFrame");
  ASSERT_TRUE(main);
  // The host shows its page once the library told it where the page lies.
  HWND page = nullptr;
  const DWORD start = GetTickCount();
  while (!(page = ShownChild(main, L"LumenoPage")) && GetTickCount() - start < 30000)
    WaitForSingleObject(lumeno.handle(), 50);
  ASSERT_TRUE(page);
  RECT client, placed;
  GetClientRect(main, &client);
  GetWindowRect(page, &placed);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&placed), 2);
  RECT inside;
  EXPECT_TRUE(IntersectRect(&inside, &client, &placed) && EqualRect(&inside, &placed));
  EXPECT_GT(placed.top, 40);  // below the tab strip and the address bar
  EXPECT_GT(placed.bottom - placed.top, 200);

  RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT area;
  GetWindowRect(main, &area);
  testutil::MakeFolders(LUMENO_ARTEFACT_DIR);
  EXPECT_TRUE(
      testutil::SaveScreenPng(area, std::wstring(LUMENO_ARTEFACT_DIR) + L"/lumeno_main.png"));

  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD exit_code = 1;
  EXPECT_TRUE(lumeno.WaitForExit(30000, &exit_code));
  EXPECT_EQ(0u, exit_code);
}

}  // namespace
