/*
 * Packs the catalog of an installed folder into a copy of a test image's archiver resource, then
 * reads that resource back. The tests check that it holds only the catalog and that extracting it
 * restores the expected paths. A failed pack must leave the image bytes unchanged, and no
 * work-folder entries may remain afterwards.
 */
#include "payload/catalog/uninstaller_image.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "payload/catalog/uninstall_catalog.h"
#include "payload/combined/combined_file.h"
#include "payload/combined/tests/combined_test_support.h"
#include "payload/resources/image_resource.h"
#include "payload/resources/payload_extract.h"
#include "payload/resources/tests/payload_image_test.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace setup {
namespace {

using testutil::ListTree;
using testutil::ProgramFolder;
using testutil::ReadBytes;
using testutil::TempFolder;
using testutil::Tree;

using UninstallerImageTest = testutil::PayloadImageTest;

TEST_F(UninstallerImageTest, ArchiverHoldsExactlyTheCatalogOfTheInstalledFolder) {
  const std::wstring installed = temp_ / L"installed\\";
  const Tree tree = {{L"Lumeno.exe", "client"}, {L"a\\b\\c.dat", "deep"}, {L"Uninst.exe", "u"}};
  testutil::MakeFolders(installed);
  testutil::WriteTree(installed, tree);
  const std::wstring image = CopyImage(L"payload_test_image");
  // Packing writes the catalog into a work folder and stores that folder inside the image copy.
  ASSERT_EQ(PackUninstallCatalog(Paths(installed, image)), 1);

  const std::wstring resource = temp_ / L"archiver.cbf";
  ASSERT_EQ(ReadImageResource(image.c_str(), kArchiverResourceType, kArchiverResourceId,
                              resource.c_str()),
            1);
  // Opens the extracted resource as a combined file, using the 7-Zip library to read its entries.
  CCombinedFile combined(resource.c_str(), nullptr, 0, testutil::SevenZipDllPath().c_str());
  CombinedDirectory directory;
  std::vector<CombinedEntry> entries;
  ASSERT_EQ(testutil::ReadEntries(&combined, kMethodSevenZip, &directory, &entries), 1);
  // The resource holds one entry, named after the catalog file.
  ASSERT_EQ(directory.header.entryCount, 1u);
  EXPECT_STREQ(entries[0].name, kUninstallCatalogName);

  const std::wstring restored = temp_ / L"work\\";
  testutil::MakeFolders(restored);
  // Extraction into an empty folder must yield the catalog file and nothing else.
  ASSERT_EQ(ExtractCatalogPayload(Paths(restored, image)), 1);
  EXPECT_EQ(ListTree(restored), std::vector<std::wstring>{kUninstallCatalogName});
  CatalogRecords records;
  ASSERT_EQ(ReadUninstallCatalog(restored.c_str(), &records), 1);
  std::set<std::wstring> paths;
  for (const CatalogRecord& record : records) paths.insert(record.path);
  EXPECT_EQ(paths, (std::set<std::wstring>{L"Lumeno.exe", L"a\\b\\c.dat", L"Uninst.exe"}));
  EXPECT_EQ(testutil::WorkFolderEntries(), std::vector<std::wstring>());
}

TEST_F(UninstallerImageTest, FailureLeavesTheImageAsItWas) {
  const std::wstring installed = temp_ / L"installed\\";
  testutil::MakeFolders(installed);
  testutil::WriteTree(installed, {{L"Lumeno.exe", "client"}});
  // This image has no storage to pack into, so packing fails.
  const std::wstring lacking = CopyImage(L"payload_test_image_no_storage");
  const std::string before = ReadBytes(lacking);
  EXPECT_EQ(PackUninstallCatalog(Paths(installed, lacking)), 0);
  EXPECT_EQ(ReadBytes(lacking), before);
  // A missing installed folder fails before any work folder is made.
  EXPECT_EQ(PackUninstallCatalog(Paths(temp_ / L"absent\\", CopyImage(L"payload_test_image"))), 0);
  EXPECT_EQ(testutil::WorkFolderEntries(), std::vector<std::wstring>());
}

}  // namespace
}  // namespace setup
