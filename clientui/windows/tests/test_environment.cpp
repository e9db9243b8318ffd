// The process set-up every test here shares: the framework's instance is this program,
// whose folder holds the client folder's files (the skin zip and the language DLLs), as
// an installed client's does; texts are English unless a test says otherwise.

#include <windows.h>

#include <gtest/gtest.h>

#include "api/language.h"
#include "api/startup.h"

namespace client_ui_test {
namespace {

class SmallWindowsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    client_ui::EnsureUiInitialized(::GetModuleHandleW(nullptr));
    client_ui::SetUiLanguage(1033);
  }
  void TearDown() override { client_ui::FreeLanguageModules(); }
};

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new SmallWindowsEnvironment);

}  // namespace
}  // namespace client_ui_test
