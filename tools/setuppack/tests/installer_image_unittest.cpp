// SetupPack filling a copy of the real Installer.exe: the image carries the payload
// placeholders from its build, takes the real payloads, gives them back through the
// installer's own restore path, and still runs.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "payload/combined/tests/combined_test_support.h"
#include "payload/resources/image_resource.h"
#include "payload/resources/payload_extract.h"
#include "payload/resources/tests/payload_image_test.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace setup {
namespace {

using testutil::ProcessResult;
using testutil::QuotedArgument;
using testutil::ReadBytes;
using testutil::ReadTree;
using testutil::Tree;

class InstallerImageTest : public testutil::PayloadImageTest {
 protected:
  // Payload paths with the 7z.dll that the image's own "UIENGINE" gave back.
  PayloadPaths Paths(const std::wstring& folder, const std::wstring& image,
                     const std::wstring& seven_zip) {
    PayloadPaths paths;
    EXPECT_TRUE(
        MakePayloadPaths(folder.c_str(), image.c_str(), seven_zip.c_str(), nullptr, &paths));
    return paths;
  }
};

TEST_F(InstallerImageTest, SetupPackFillsTheBuiltInstallerWhichStillRuns) {
  const std::wstring image = temp_ / L"Installer.exe";
  ASSERT_TRUE(
      ::CopyFileW((testutil::ProgramFolder() + L"Installer.exe").c_str(), image.c_str(), FALSE));
  for (const auto& resource : {std::make_pair(kEngineResourceType, kEngineResourceId),
                               std::make_pair(kArchiverResourceType, kArchiverResourceId),
                               std::make_pair(kStorageResourceType, kStorageResourceId)}) {
    EXPECT_TRUE(ImageHasResource(image.c_str(), resource.first, resource.second))
        << "the built installer lacks a placeholder";
  }

  // The user-interface folder carries the real 7z.dll: the client archive is restored
  // with the copy that "UIENGINE" gives back, as the installer does.
  Tree ui = {{L"Parvel.dll", testutil::SampleBytes(5000, 1)}, {L"Hookra.dll", "plug-in"}};
  ui[L"7z.dll"] = ReadBytes(testutil::SevenZipDllPath());
  ASSERT_FALSE(ui[L"7z.dll"].empty());
  const Tree client = {{L"Lumeno.exe", testutil::SampleBytes(40000, 2)},
                       {L"res\\strings.txt", "client"},
                       {L"empty.cfg", ""}};
  MakeFolder(L"ui", ui);
  MakeFolder(L"client", client);
  const ProcessResult packed = testutil::RunProcess(
      QuotedArgument(testutil::ProgramFolder() + L"SetupPack.exe") +
          L" image --ui ui --client client " + L"--password " + QuotedArgument(image),
      temp_.path());
  ASSERT_EQ(packed.exit_code, 0u) << packed.output;

  const std::wstring restored_ui = MakeFolder(L"InstUIEngine", {});
  // The restored 7z.dll is the one beside the program (the tree says so); that one is
  // used, since this process keeps its 7z.dll loaded until it ends and the temporary
  // folder could not go.
  ASSERT_EQ(ExtractEngineResource(Paths(restored_ui, image, testutil::SevenZipDllPath())), 1);
  EXPECT_EQ(ReadTree(restored_ui), ui);
  const std::wstring staging = MakeFolder(L"staging", {});
  ASSERT_EQ(ExtractArchivePayload(Paths(staging, image, testutil::SevenZipDllPath())), 1);
  EXPECT_EQ(ReadTree(staging), client);

  // The manifest of the build is still in place, and the program starts and ends
  // normally ("kill": end after the single-instance step).
  const std::wstring manifest = temp_ / L"manifest.xml";
  EXPECT_EQ(ReadImageResource(image.c_str(), MAKEINTRESOURCEW(24), 1, manifest.c_str()), 1);
  const ProcessResult run = testutil::RunProcess(QuotedArgument(image) + L" -kill", temp_.path());
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exit_code, 0u) << run.output;
}

}  // namespace
}  // namespace setup
