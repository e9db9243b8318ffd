// The engine's creation statuses against real libraries: the wizard engine, and test
// engines that each fail at one step (tests/engine).

#include "setup/engine_module.h"

#include <gtest/gtest.h>

#include <string>

#include "testutil/test_files.h"
#include "win/com_ptr.h"

namespace setup {
namespace {

// Loads real engine libraries from "test_engines" under the test program's folder and checks what
// Load and CreateEngine answer. The wizard library must succeed, and each failing library must
// fail at its own step.
std::wstring TestEngineFolder(const wchar_t* where) {
  return testutil::ProgramFolder() + L"test_engines\\" + where + L"\\";
}

// A failing library is expected to answer -1 and hand out no engine. Only "no_export" also makes
// Load answer false.
struct CreationCase {
  const wchar_t* folder;
  bool export_found;
  HRESULT status;
  bool engine_made;
};

class EngineCreationTest : public ::testing::TestWithParam<CreationCase> {};

TEST_P(EngineCreationTest, LoadAndCreationAnswerTheStatusOfTheStepThatFailed) {
  const CreationCase& creation = GetParam();
  CEngineModule module;
  EXPECT_EQ(creation.export_found, module.Load(TestEngineFolder(creation.folder).c_str()));
  win::ComPtr<ISetupUIEngine> engine;
  // The status is checked even after a failed Load, so creation must also answer -1 when no
  // library was loaded.
  EXPECT_EQ(creation.status, module.CreateEngine(IID_ISetupUIEngine, engine.ReceiveVoid()));
  EXPECT_EQ(creation.engine_made, static_cast<bool>(engine));
}

INSTANTIATE_TEST_SUITE_P(Steps, EngineCreationTest,
                         ::testing::Values(CreationCase{L"wizard", true, 0, true},
                                           CreationCase{L"no_export", false, -1, false},
                                           CreationCase{L"no_class", true, -1, false},
                                           CreationCase{L"no_instance", true, -1, false}));

TEST(EngineModuleTest, OneObjectIsHandedOutForTheEngineInterfaceOnly) {
  CEngineModule module;
  ASSERT_TRUE(module.Load(TestEngineFolder(L"wizard").c_str()));
  // A null output pointer is refused with -1 instead of being written through.
  EXPECT_EQ(-1, module.CreateEngine(IID_ISetupUIEngine, nullptr));

  win::ComPtr<IUnknown> other;
  // Another interface is answered with 0 but no object, so a 0 status alone does not prove that an
  // engine was made.
  EXPECT_EQ(0, module.CreateEngine(IID_IUnknown, other.ReceiveVoid()));
  EXPECT_FALSE(other);

  win::ComPtr<ISetupUIEngine> first;
  win::ComPtr<ISetupUIEngine> second;
  EXPECT_EQ(0, module.CreateEngine(IID_ISetupUIEngine, first.ReceiveVoid()));
  EXPECT_EQ(0, module.CreateEngine(IID_ISetupUIEngine, second.ReceiveVoid()));
  ASSERT_TRUE(first);
  // Both requests hand out the same object rather than a new engine each time.
  EXPECT_EQ(first.get(), second.get());
}

}  // namespace
}  // namespace setup
