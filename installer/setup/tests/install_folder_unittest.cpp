/*
 * Checks that IsFullInstallFolder accepts drive-letter paths with either slash and UNC paths. It
 * rejects empty, relative, root-relative and drive-relative folders, a bare "\\\\", a digit drive,
 * and null.
 */
#include "setup/install_folder.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

TEST(InstallFolderTest, OnlyFullPathsQualify) {
  struct Case {
    const wchar_t* folder;
    bool full;
  };
  const Case cases[] = {
      {L"C:\\Program Files\\Lumeno\\", true},
      {L"d:/Lumeno/", true},
      {L"\\\\server\\share\\Lumeno\\", true},
      {L"", false},
      {L"Lumeno\\", false},
      {L".\\", false},
      {L"..\\Lumeno\\", false},
      {L"\\Program Files\\Lumeno\\", false},  // the current drive's
      {L"C:Lumeno\\", false},                 // drive C:'s current directory
      {L"\\\\", false},
      {L"1:\\Lumeno\\", false},
  };
  // The folder text is streamed into a failure message so a failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(c.full, IsFullInstallFolder(c.folder)) << c.folder;
  EXPECT_FALSE(IsFullInstallFolder(nullptr));
}

}  // namespace
}  // namespace setup
