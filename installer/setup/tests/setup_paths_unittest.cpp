/*
 * Checks CSetupPaths, the single instance that hands out setup folders under local application
 * data: the UI engine folder and its 7z.dll, a staging folder, the running program and the
 * uninstaller image. Each operation fills a caller buffer and returns 1 on success, or 0 on a
 * missing buffer, a bad capacity or a result that does not fit. The fixture deletes the setup
 * folder before and after each test, and the planted Uninst.exe afterwards, so folders are created
 * fresh.
 */
#include "setup/setup_paths.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

#include "payload/combined/tests/combined_test_support.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

using testutil::DeleteTree;
using testutil::PathExists;
using testutil::ProgramFolder;
using testutil::WriteBytes;

std::wstring LocalAppData() {
  wchar_t path[MAX_PATH] = {};
  EXPECT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path)));
  return path;
}

// Calls one operation through a member pointer on the single instance, expecting 1.
std::wstring Call(int (CSetupPaths::*operation)(wchar_t*, int) const) {
  wchar_t out[kMaxPathChars] = {};
  EXPECT_EQ(1, (CSetupPaths::Instance().*operation)(out, kMaxPathChars));
  return out;
}

std::wstring Prepare() {
  wchar_t out[kMaxPathChars] = {};
  EXPECT_EQ(1, CSetupPaths::Instance().PrepareStagingFolder(out, kMaxPathChars));
  return out;
}

class SetupPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_folder_ = LocalAppData() + L"\\Lumeno\\Setup\\";
    DeleteTree(setup_folder_);
  }
  void TearDown() override {
    DeleteTree(setup_folder_);
    ::DeleteFileW((ProgramFolder() + L"Uninst.exe").c_str());
  }

  std::wstring setup_folder_;
};

TEST_F(SetupPathsTest, FoldersAreMadeUnderTheLocalApplicationData) {
  EXPECT_EQ(setup_folder_, Call(&CSetupPaths::GetSetupFolder));
  EXPECT_EQ(setup_folder_ + L"InstUIEngine\\", Call(&CSetupPaths::GetUIEngineFolder));
  // Asking for the engine folder also creates it on disk.
  EXPECT_TRUE(PathExists(setup_folder_ + L"InstUIEngine"));
  EXPECT_EQ(setup_folder_ + L"InstUIEngine\\7z.dll", Call(&CSetupPaths::GetSevenZipPath));
}

TEST_F(SetupPathsTest, MissingBufferOrCapacityAnswersZero) {
  wchar_t out[4];
  CSetupPaths& paths = CSetupPaths::Instance();
  EXPECT_EQ(0, paths.GetSetupFolder(nullptr, kMaxPathChars));
  EXPECT_EQ(0, paths.GetUIEngineFolder(out, 0));
  EXPECT_EQ(0, paths.GetSevenZipPath(out, -1));
  EXPECT_EQ(0, paths.PrepareStagingFolder(out, 0));
  EXPECT_EQ(0, paths.GetSelfPath(out, 4));  // cut to the buffer is no path
}

TEST_F(SetupPathsTest, StagingFolderIsMadeThenEmptiedAndReused) {
  const std::wstring staging = setup_folder_ + L"PreInst\\";
  EXPECT_EQ(staging, Prepare());
  EXPECT_EQ(staging, Call(&CSetupPaths::GetStagingFolder));
  testutil::WriteTree(staging, {{L"sub\\left.dat", "left over"}});
  ASSERT_TRUE(WriteBytes(staging + L"top.dat", "left over"));

  // A second preparation returns the same folder, with its files and subfolders removed.
  EXPECT_EQ(staging, Prepare());
  EXPECT_EQ(std::vector<std::wstring>{}, testutil::ListTree(staging));
}

TEST_F(SetupPathsTest, StagingFolderInUseMovesToTheNextNumber) {
  const std::wstring base = setup_folder_ + L"PreInst";
  testutil::WriteTree(base + L"\\", {{L"busy.dat", "in use"}});
  testutil::WriteTree(base + L"1\\", {{L"old.dat", "old"}});
  {
    // Open without delete sharing: the file and its folder cannot go.
    win::ScopedHandle busy(::CreateFileW((base + L"\\busy.dat").c_str(), GENERIC_READ,
                                         FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(busy.valid());
    // PreInst cannot be emptied while busy.dat is open, so PreInst1 is taken and its old contents
    // cleared.
    EXPECT_EQ(base + L"1\\", Prepare());
    EXPECT_EQ(base + L"1\\", Call(&CSetupPaths::GetStagingFolder));
    EXPECT_FALSE(PathExists(base + L"1\\old.dat"));
    EXPECT_TRUE(PathExists(base + L"\\busy.dat"));
  }
  // Once the handle closes, the first folder is emptied and used again.
  EXPECT_EQ(base + L"\\", Prepare());
}

TEST_F(SetupPathsTest, UninstallerImageIsTheUninstallerBesideTheProgramElseTheProgram) {
  const std::wstring self = Call(&CSetupPaths::GetSelfPath);
  // Case-insensitive prefix check that the running program lies in ProgramFolder.
  EXPECT_EQ(0, ::_wcsicmp(self.substr(0, ProgramFolder().size()).c_str(), ProgramFolder().c_str()));
  // Without Uninst.exe beside the program, the uninstaller image is the program itself.
  EXPECT_EQ(self, Call(&CSetupPaths::GetUninstallerImage));

  const std::wstring uninstaller = ProgramFolder() + L"Uninst.exe";
  ASSERT_TRUE(WriteBytes(uninstaller, "MZ"));
  EXPECT_EQ(0, ::_wcsicmp(uninstaller.c_str(), Call(&CSetupPaths::GetUninstallerImage).c_str()));
}

}  // namespace
}  // namespace setup
