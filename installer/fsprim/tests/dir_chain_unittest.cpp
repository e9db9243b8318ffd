/*
 * Tests MakeDirChain against real folders under a TempFolder and against ScriptedFs, whose
 * recorded CreateDirectoryW calls Journal turns into readable lines. The scripted journals fix the
 * order of attempts: the full path first, then the missing ancestors from the top down. They also
 * show that no root part of a path is ever attempted.
 */
#include "fsprim/dir_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_fs.h"
#include "testutil/test_files.h"

namespace setup {
namespace {

using testing_support::ScriptedFs;
using testutil::TempFolder;

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// "made X" / "failed X" for each CreateDirectoryW call, in order.
std::vector<std::wstring> Journal(const ScriptedFs& fs) {
  std::vector<std::wstring> journal;
  for (const ScriptedFs::CreateCall& call : fs.create_calls()) {
    journal.push_back((call.succeeded ? L"made " : L"failed ") + call.path);
  }
  return journal;
}

// --- The real file system -------------------------------------------------------------

TEST(MakeDirChainTest, ExistingFolderAndNewChain) {
  TempFolder temp;
  EXPECT_TRUE(MakeDirChain(temp.path().c_str()));

  // The trailing separator here and the forward slashes below check that both separator styles and
  // a final separator are accepted.
  const std::wstring chain = temp.path() + L"one\\two\\";
  ASSERT_TRUE(MakeDirChain(chain.c_str()));
  EXPECT_TRUE(IsDirectory(temp.path() + L"one"));
  EXPECT_TRUE(IsDirectory(chain));
  EXPECT_TRUE(MakeDirChain((temp.path() + L"one/two/three").c_str()));
  EXPECT_TRUE(IsDirectory(chain + L"three"));
}

TEST(MakeDirChainTest, MissingDriveRootFails) {
  const DWORD drives = ::GetLogicalDrives();
  // Walks down from Z to find a letter whose bit in the GetLogicalDrives mask is clear, with bit 0
  // standing for A. If Z to E are all taken, the loop stops at D and the assertion reports whether
  // D is free.
  wchar_t letter = L'Z';
  while (letter > L'D' && (drives & (1u << (letter - L'A')))) --letter;
  ASSERT_FALSE(drives & (1u << (letter - L'A'))) << "no free drive letter";
  const std::wstring root = std::wstring(1, letter) + L":\\";
  EXPECT_FALSE(MakeDirChain(root.c_str()));
}

TEST(MakeDirChainTest, FileStandingInTheWayFails) {
  TempFolder temp;
  const std::wstring file = temp / L"f";
  ASSERT_TRUE(testutil::WriteBytes(file, std::string(3, 'x')));
  // Both the file itself and a folder below it must fail with ERROR_ALREADY_EXISTS and leave the
  // file in place.
  for (const std::wstring& target : {file, file + L"\\sub\\"}) {
    SCOPED_TRACE(testing::Message() << "target " << target);
    EXPECT_FALSE(MakeDirChain(target.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), ::GetLastError());
    EXPECT_FALSE(IsDirectory(file));
  }
}

// --- Scripted platform ------------------------------------------------------------------

TEST(MakeDirChainTest, CreatesMissingLevelsTopDown) {
  ScriptedFs fs;
  fs.AddRoot(L"C:\\", /*listable=*/false);
  fs.AddDirectory(L"C:\\x");
  EXPECT_TRUE(MakeDirChain(L"C:\\x"));
  EXPECT_TRUE(fs.create_calls().empty());

  // The expected journal shows the deepest level tried first, without its trailing separator.
  // After that failure, the missing levels are made from the top down.
  ASSERT_TRUE(MakeDirChain(L"C:\\a\\b\\"));
  const std::vector<std::wstring> expected = {L"failed C:\\a\\b", L"made C:\\a", L"made C:\\a\\b"};
  EXPECT_EQ(expected, Journal(fs));
}

TEST(MakeDirChainTest, NeverTriesToCreateARoot) {
  struct Case {
    const wchar_t* path;
    bool share_exists;
    bool result;
    std::vector<std::wstring> journal;
  };
  // The share root is never created, so an absent share ends the walk at the first failure. For
  // "\\?\C:\a\b" the walk stops above "\\?\C:\", while under the device prefix "\\.\" even
  // "\\.\X:" is tried. Pure roots fail without any call.
  const Case cases[] = {
      {L"\\\\server\\share\\x\\", false, false, {L"failed \\\\server\\share\\x"}},
      {L"\\\\server\\share\\x\\y",
       true,
       true,
       {L"failed \\\\server\\share\\x\\y", L"made \\\\server\\share\\x",
        L"made \\\\server\\share\\x\\y"}},
      {L"\\\\?\\UNC\\server\\share\\d", false, false, {L"failed \\\\?\\UNC\\server\\share\\d"}},
      {L"\\\\?\\C:\\a\\b", false, false, {L"failed \\\\?\\C:\\a\\b", L"failed \\\\?\\C:\\a"}},
      // Only the device prefix itself is a root there.
      {L"\\\\.\\X:\\a", false, false, {L"failed \\\\.\\X:\\a", L"failed \\\\.\\X:"}},
      {L"C:\\", false, false, {}},
      {L"\\\\?\\D:/", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "path " << c.path);
    ScriptedFs fs;
    if (c.share_exists) fs.AddRoot(L"\\\\server\\share", /*listable=*/true);
    EXPECT_EQ(c.result, MakeDirChain(c.path));
    EXPECT_EQ(c.journal, Journal(fs));
  }
}

}  // namespace
}  // namespace setup
