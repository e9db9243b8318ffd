#include "payload/sevenzip/sevenzip_library.h"

#include <gtest/gtest.h>

#include "payload/sevenzip/sevenzip_archive.h"
#include "payload/sevenzip/sevenzip_interfaces.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "win/com_ptr.h"

namespace setup {
namespace {

using testutil::ProcessResult;
using testutil::RunProcess;
using testutil::SevenZipDllPath;
using win::ComPtr;

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// Whether the library is loaded is process-wide and never undone, so the checks that
// need it unloaded run in a fresh copy of this program.
TEST(SevenZipLibraryTest, LoadsOnceFromTheFirstUsablePath) {
  const ProcessResult child = RunProcess(
      L"\"" + ProgramPath() +
          L"\" --gtest_also_run_disabled_tests --gtest_filter=SevenZipLibraryFreshProcess.*",
      testutil::ProgramFolder());
  ASSERT_TRUE(child.started);
  EXPECT_EQ(child.exit_code, 0u) << child.output;
  EXPECT_NE(child.output.find("[       OK ] SevenZipLibraryFreshProcess."), std::string::npos)
      << child.output;
}

TEST(SevenZipLibraryFreshProcess, DISABLED_FirstUsablePathWins) {
  testutil::TempFolder temp;
  ASSERT_TRUE(testutil::WriteBytes(temp / L"a.txt", "alpha"));
  ASSERT_EQ(testutil::RunSevenZipTool(L"a -t7z a.7z a.txt", temp.path()).exit_code, 0u);
  CSevenZipArchive archive((temp / L"a.7z").c_str(), SevenZipDllPath().c_str());

  ASSERT_FALSE(IsSevenZipLibraryLoaded());
  void* object = nullptr;
  EXPECT_EQ(CreateSevenZipObject(ThirdParty::kClsid7zFormat, ThirdParty::kIidInArchive, &object),
            HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
  // Extraction by index expects the library to be loaded by then.
  EXPECT_EQ(archive.ExtractItems((temp / L"early").c_str(), nullptr, kAllItems), 1);

  EXPECT_FALSE(LoadSevenZipLibrary((temp / L"missing\\7z.dll").c_str()));
  // A library without CreateObject is not kept.
  EXPECT_FALSE(LoadSevenZipLibrary(L"kernel32.dll"));
  EXPECT_FALSE(IsSevenZipLibraryLoaded());

  ASSERT_TRUE(LoadSevenZipLibrary(SevenZipDllPath().c_str()));
  EXPECT_TRUE(IsSevenZipLibraryLoaded());
  EXPECT_NE(::GetModuleHandleW(SevenZipDllPath().c_str()), nullptr);
  // Later paths are not used once the process holds the library.
  EXPECT_TRUE(LoadSevenZipLibrary((temp / L"missing\\7z.dll").c_str()));

  ComPtr<ThirdParty::IInArchive> reader;
  EXPECT_EQ(CreateSevenZipObject(ThirdParty::kClsid7zFormat, ThirdParty::kIidInArchive,
                                 reader.ReceiveVoid()),
            S_OK);
  EXPECT_TRUE(reader);
  ComPtr<IUnknown> other;
  EXPECT_EQ(CreateSevenZipObject(ThirdParty::kClsid7zFormat, ThirdParty::kIidInStream,
                                 other.ReceiveVoid()),
            E_NOINTERFACE);
  EXPECT_EQ(archive.ExtractItems((temp / L"late").c_str(), nullptr, kAllItems), 0);
  EXPECT_EQ(testutil::ReadBytes(temp / L"late\\a.txt"), "alpha");
}

}  // namespace
}  // namespace setup
