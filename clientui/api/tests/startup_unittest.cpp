// The one-time start-up of the windows framework that every factory runs first.

#include <windows.h>

#include <UIlib.h>
#include <gtest/gtest.h>

#include "api/startup.h"
#include "testutil/test_files.h"

namespace client_ui {
namespace {

TEST(StartupTest, FirstInstanceAndSkinZipStay) {
  // This program holds the framework's first initialisation in its process.
  ASSERT_EQ(DuiLib::CPaintManagerUI::GetInstance(), nullptr);
  HINSTANCE program = GetModuleHandleW(nullptr);
  EnsureUiInitialized(program);
  EXPECT_EQ(DuiLib::CPaintManagerUI::GetInstance(), program);
  const std::wstring zip = testutil::ProgramFolder() + L"packres";
  EXPECT_STREQ(DuiLib::CPaintManagerUI::GetResourceZip().GetData(), zip.c_str());

  // A second call, with another module's instance, changes neither.
  HINSTANCE other = GetModuleHandleW(L"DuiLib.dll");
  ASSERT_NE(other, nullptr);
  EnsureUiInitialized(other);
  EXPECT_EQ(DuiLib::CPaintManagerUI::GetInstance(), program);
  EXPECT_STREQ(DuiLib::CPaintManagerUI::GetResourceZip().GetData(), zip.c_str());
}

}  // namespace
}  // namespace client_ui
