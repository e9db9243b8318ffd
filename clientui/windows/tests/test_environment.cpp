// The process set-up every test here shares: the framework's instance is this program,
// whose folder holds the client folder's files (the skin zip and the language DLLs), as
// an installed client's does; GDI+ runs for the screenshots; texts are English unless a
// test says otherwise.

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

#include "api/language.h"
#include "api/startup.h"

namespace client_ui_test {
namespace {

class SmallWindowsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplus_token_, &input, nullptr);
    client_ui::EnsureUiInitialized(::GetModuleHandleW(nullptr));
    client_ui::SetUiLanguage(1033);
  }
  void TearDown() override {
    client_ui::FreeLanguageModules();
    Gdiplus::GdiplusShutdown(gdiplus_token_);
  }

 private:
  ULONG_PTR gdiplus_token_ = 0;
};

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new SmallWindowsEnvironment);

}  // namespace
}  // namespace client_ui_test
