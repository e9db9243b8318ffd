/*
 * Runs the payload functions end to end on copies of the test images. Each test packs a folder
 * into an image, or uses an image as built, then extracts into a fresh folder. It then compares
 * the file tree, the notifications and the installer's work folder. RecordingSink collects what
 * extraction reports through the optional sink passed to Paths. EngineTree and ClientTree are the
 * fixed contents that are packed and expected back. Every operation answers 1 on success and 0 on
 * failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payload/combined/combined_file.h"
#include "payload/combined/tests/combined_test_support.h"
#include "payload/resources/image_resource.h"
#include "payload/resources/payload_extract.h"
#include "payload/resources/payload_pack.h"
#include "payload/resources/tests/payload_image_test.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace setup {
namespace {

using testutil::ListTree;
using testutil::PathExists;
using testutil::ProgramFolder;
using testutil::ReadBytes;
using testutil::ReadTree;
using testutil::SampleBytes;
using testutil::TempFolder;
using testutil::Tree;

struct FileEvent {
  std::wstring path;
  std::uint32_t size;
  std::uint32_t total;
};

// Appends each notification in arrival order; the tests rely on that order matching the combined
// file's entry order.
class RecordingSink : public CCInstallBuilderEventNotify {
 public:
  void OnFileExtracted(const wchar_t* path, std::uint32_t size, std::uint32_t total) override {
    events.push_back({path, size, total});
  }
  std::vector<FileEvent> events;
};

const Tree& EngineTree() {
  static const Tree tree = {
      {L"7z.dll", SampleBytes(30000, 1)},
      {L"Hookra.dll", SampleBytes(8000, 2)},
      {L"Parvel.dll", SampleBytes(20000, 3)},
      {L"skin.xml", "<Window/>"},
  };
  return tree;
}

// Holds files in nested folders and a zero-length file, so extraction must create parent folders
// and restore an empty entry.
const Tree& ClientTree() {
  static const Tree tree = {
      {L"Lumeno.exe", SampleBytes(40000, 4)},
      {L"Uninst.exe", SampleBytes(9000, 5)},
      {L"res\\lang\\quenta_us.dll", SampleBytes(3000, 6)},
      {L"res\\empty.cfg", ""},
  };
  return tree;
}

using PayloadResourcesTest = testutil::PayloadImageTest;

// Packs the engine folder and restores it elsewhere. Expects the same tree, no notifications on
// this path and nothing left in the work folder.
TEST_F(PayloadResourcesTest, EngineFolderTravelsThroughTheImageWithoutNotifications) {
  const std::vector<std::wstring> work_before = testutil::WorkFolderEntries();
  const std::wstring image = CopyImage(L"payload_test_image");
  ASSERT_EQ(PackEngineResource(Paths(MakeFolder(L"ui", EngineTree()), image)), 1);

  RecordingSink sink;
  const std::wstring restored = MakeFolder(L"restored");
  ASSERT_EQ(ExtractEngineResource(Paths(restored, image, &sink)), 1);
  EXPECT_EQ(ReadTree(restored), EngineTree());
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(testutil::WorkFolderEntries(), work_before);
}

// Opens the archiver resource as a combined file to learn its records, then checks that extraction
// notifies once per record, in record order.
TEST_F(PayloadResourcesTest, ClientArchiveReportsEveryFileInEntryOrder) {
  const std::vector<std::wstring> work_before = testutil::WorkFolderEntries();
  const std::wstring image = CopyImage(L"payload_test_image");
  ASSERT_EQ(PackArchivePayload(Paths(MakeFolder(L"client", ClientTree()), image)), 1);

  // The resource is a method-2 combined file with one record per file.
  const std::wstring resource = temp_ / L"archiver.cbf";
  ASSERT_EQ(ReadImageResource(image.c_str(), kArchiverResourceType, kArchiverResourceId,
                              resource.c_str()),
            1);
  CCombinedFile combined(resource.c_str(), nullptr, 0, testutil::SevenZipDllPath().c_str());
  CombinedDirectory directory;
  std::vector<CombinedEntry> entries;
  ASSERT_EQ(testutil::ReadEntries(&combined, kMethodSevenZip, &directory, &entries), 1);
  // One packed record per client file and no extra area: with four files in ClientTree, entryCount
  // must be 4.
  EXPECT_EQ(directory.header.packed, 1u);
  EXPECT_EQ(directory.header.entryCount, ClientTree().size());
  EXPECT_EQ(directory.header.extraSize, 0u);

  RecordingSink sink;
  const std::wstring staging = MakeFolder(L"staging");
  ASSERT_EQ(ExtractArchivePayload(Paths(staging, image, &sink)), 1);
  EXPECT_EQ(ReadTree(staging), ClientTree());
  // Each event carries its record's stored size, with the whole data area as total; the sizes must
  // add up to exactly data_size.
  ASSERT_EQ(sink.events.size(), entries.size());
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < sink.events.size(); ++i) {
    EXPECT_EQ(sink.events[i].path, staging + entries[i].name);
    EXPECT_EQ(sink.events[i].size, entries[i].storedSize);
    EXPECT_EQ(sink.events[i].total, directory.data_size);
    sum += sink.events[i].size;
  }
  EXPECT_EQ(sum, directory.data_size);
  EXPECT_EQ(testutil::WorkFolderEntries(), work_before);
}

// Packs with the flag set to true, then checks the storage resource. Extraction must still restore
// the tree from paths that carry no password.
TEST_F(PayloadResourcesTest, PackingWritesTheEmptyStoreAndAnEncryptedArchiveStillRestores) {
  const std::wstring image = CopyImage(L"payload_test_image");
  ASSERT_EQ(PackArchivePayload(Paths(MakeFolder(L"client", ClientTree()), image), true), 1);
  const std::wstring store = temp_ / L"store.bin";
  ASSERT_EQ(
      ReadImageResource(image.c_str(), kStorageResourceType, kStorageResourceId, store.c_str()), 1);
  // The store the packer commits is byte for byte the placeholder that images start with.
  const std::wstring placeholder = temp_ / L"placeholder.bin";
  // The no-engine variant is a copy of an image as built, so its storage resource is the unpacked
  // placeholder to compare against.
  ASSERT_EQ(ReadImageResource(CopyImage(L"payload_test_image_no_engine").c_str(),
                              kStorageResourceType, kStorageResourceId, placeholder.c_str()),
            1);
  EXPECT_EQ(ReadBytes(store), ReadBytes(placeholder));
  // Pins the store's length, so any change to the placeholder shows up here.
  EXPECT_EQ(ReadBytes(store).size(), 43u);
  const std::wstring staging = MakeFolder(L"staging");
  ASSERT_EQ(ExtractArchivePayload(Paths(staging, image)), 1);
  EXPECT_EQ(ReadTree(staging), ClientTree());
}

// Each variant image lacks one resource; every operation on it must answer 0 and write nothing.
TEST_F(PayloadResourcesTest, MissingResourcesFailEveryOperation) {
  const std::wstring folder = MakeFolder(L"out");
  const std::wstring no_engine = CopyImage(L"payload_test_image_no_engine");
  EXPECT_EQ(ExtractEngineResource(Paths(folder, no_engine)), 0);

  const std::wstring no_storage = CopyImage(L"payload_test_image_no_storage");
  // Without the storage resource even the engine extraction fails.
  EXPECT_EQ(ExtractEngineResource(Paths(folder, no_storage)), 0);
  EXPECT_EQ(ExtractArchivePayload(Paths(folder, no_storage)), 0);
  EXPECT_TRUE(ListTree(folder).empty());

  // Packing into an image that cannot take the payload must leave the image's bytes untouched.
  const std::string before = ReadBytes(no_storage);
  EXPECT_EQ(PackEngineResource(Paths(MakeFolder(L"ui", EngineTree()), no_storage)), 0);
  EXPECT_EQ(ReadBytes(no_storage), before);
}

// A missing destination folder, image or source folder fails at once: no folder is created and no
// notification is sent.
TEST_F(PayloadResourcesTest, MissingFolderOrImageFailsAtOnce) {
  const std::wstring image = CopyImage(L"payload_test_image");
  RecordingSink sink;
  EXPECT_EQ(ExtractArchivePayload(Paths(temp_ / L"absent\\", image, &sink)), 0);
  EXPECT_FALSE(PathExists(temp_ / L"absent"));
  EXPECT_EQ(ExtractEngineResource(Paths(MakeFolder(L"out"), temp_ / L"absent.exe")), 0);
  EXPECT_EQ(PackArchivePayload(Paths(temp_ / L"absent\\", image)), 0);
  EXPECT_TRUE(sink.events.empty());
}

// A freshly copied image still carries its placeholder resources, and extraction refuses them.
TEST_F(PayloadResourcesTest, PlaceholderPayloadsAreRefusedNotRestored) {
  const std::wstring folder = MakeFolder(L"out");
  const std::wstring image = CopyImage(L"payload_test_image");
  EXPECT_EQ(ExtractEngineResource(Paths(folder, image)), 0);
  EXPECT_EQ(ExtractArchivePayload(Paths(folder, image)), 0);
  EXPECT_TRUE(ListTree(folder).empty());
}

// Whatever an extraction meets (a refused payload, a missing resource, an over-long
// path), it answers 0 and leaves the work folder as it found it.
TEST_F(PayloadResourcesTest, FailedOperationsLeaveNoWorkFiles) {
  const std::vector<std::wstring> work_before = testutil::WorkFolderEntries();
  // An "ARCHIVER" whose records disagree with its data area.
  testutil::CraftedEntry first;
  first.name = L"first.txt";
  first.blob = "first";
  // The second record copies every field of the first and differs only in name.
  testutil::CraftedEntry second = first;
  second.name = L"second.txt";
  const std::wstring crafted = temp_ / L"crafted.cbf";
  ASSERT_TRUE(testutil::WriteBytes(crafted, testutil::CraftZlibCombined({first, second}, 1)));
  const std::wstring image = CopyImage(L"payload_test_image");
  // The crafted combined file replaces the engine resource of a fresh image copy.
  ASSERT_EQ(
      WriteImageResource(image.c_str(), crafted.c_str(), kEngineResourceType, kEngineResourceId),
      1);
  const std::wstring staging = MakeFolder(L"staging");
  EXPECT_EQ(ExtractEngineResource(Paths(staging, image)), 0);
  EXPECT_EQ(ExtractArchivePayload(Paths(staging, image)), 0);
  EXPECT_EQ(ExtractEngineResource(Paths(staging, CopyImage(L"payload_test_image_no_engine"))), 0);
  EXPECT_TRUE(ListTree(staging).empty());
  EXPECT_EQ(testutil::WorkFolderEntries(), work_before);

  PayloadPaths paths;
  // A 300-character name below temp_ must be rejected by MakePayloadPaths both as the folder and
  // as the image.
  const std::wstring too_long = temp_ / std::wstring(300, L'x');
  EXPECT_FALSE(MakePayloadPaths(too_long.c_str(), image.c_str(), L"7z.dll", nullptr, &paths));
  EXPECT_FALSE(MakePayloadPaths(staging.c_str(), too_long.c_str(), L"7z.dll", nullptr, &paths));
}

}  // namespace
}  // namespace setup
