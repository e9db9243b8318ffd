/*
 * Checks reading and replacing payload resources on copies of prepared test images. It covers the
 * resources the images ship with, failed reads that leave no output file, and exact replacement
 * with larger and then smaller bytes while other resources stay as they were. It also covers
 * refused writes that leave the image unchanged byte for byte.
 */
#include "payload/resources/image_resource.h"

#include <gtest/gtest.h>

#include <string>

#include "payload/resources/tests/payload_image_test.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace setup {
namespace {

using testutil::PathExists;
using testutil::ReadBytes;
using testutil::WriteBytes;

// The explicit length 17 keeps the embedded null byte and the bytes after it, which the literal
// alone would cut off.
const std::string kEmptyStore(
    "@@*&^%$#@@\0"
    "7z\xBC\xAF\x27\x1C",
    17);

class ImageResourceTest : public testutil::PayloadImageTest {
 protected:
  std::string Resource(const std::wstring& image, const wchar_t* type, int identifier) {
    // The old output is deleted first, so a failed read cannot return bytes left by an earlier
    // call.
    const std::wstring out = temp_ / L"resource.out";
    ::DeleteFileW(out.c_str());
    if (ReadImageResource(image.c_str(), type, identifier, out.c_str()) != 1) return "<none>";
    return ReadBytes(out);
  }
};

TEST_F(ImageResourceTest, PlaceholdersAreSmallAndStorageIsTheRealEmptyStore) {
  const std::wstring image = CopyImage(L"payload_test_image");
  const std::string engine = Resource(image, kEngineResourceType, kEngineResourceId);
  const std::string archiver = Resource(image, kArchiverResourceType, kArchiverResourceId);
  EXPECT_GT(engine.size(), 0u);
  EXPECT_LT(engine.size(), 200u);
  EXPECT_GT(archiver.size(), 0u);
  const std::string store = Resource(image, kStorageResourceType, kStorageResourceId);
  // The stored store is 43 bytes long, and only its first 17 bytes are compared with the known
  // start.
  ASSERT_EQ(store.size(), 43u);
  EXPECT_EQ(store.substr(0, kEmptyStore.size()), kEmptyStore);
}

TEST_F(ImageResourceTest, MissingImageOrResourceWritesNothing) {
  const std::wstring out = temp_ / L"out.bin";
  EXPECT_EQ(ReadImageResource((temp_ / L"none.exe").c_str(), kArchiverResourceType,
                              kArchiverResourceId, out.c_str()),
            0);
  const std::wstring image = CopyImage(L"payload_test_image_no_engine");
  EXPECT_EQ(ReadImageResource(image.c_str(), kEngineResourceType, kEngineResourceId, out.c_str()),
            0);
  EXPECT_EQ(ReadImageResource(image.c_str(), kArchiverResourceType, 1, out.c_str()), 0);
  // Each failure leaves out.bin absent, because ReadImageResource writes to a work file and copies
  // it only after the resource was read whole.
  EXPECT_FALSE(PathExists(out));
}

TEST_F(ImageResourceTest, WriteReplacesOneResourceAndTheImageStillRuns) {
  const std::wstring image = CopyImage(L"payload_test_image");
  const std::string store = Resource(image, kStorageResourceType, kStorageResourceId);
  const std::string payload = testutil::SampleBytes(300000, 11);
  const std::wstring source = temp_ / L"payload.bin";
  ASSERT_TRUE(WriteBytes(source, payload));
  ASSERT_EQ(
      WriteImageResource(image.c_str(), source.c_str(), kArchiverResourceType, kArchiverResourceId),
      1);
  EXPECT_EQ(Resource(image, kArchiverResourceType, kArchiverResourceId), payload);
  // Replacing the payload leaves the storage resource exactly as it was.
  EXPECT_EQ(Resource(image, kStorageResourceType, kStorageResourceId), store);

  // Replaced again with something smaller: exact bytes, no tail of the old ones.
  ASSERT_TRUE(WriteBytes(source, "tiny"));
  ASSERT_EQ(
      WriteImageResource(image.c_str(), source.c_str(), kArchiverResourceType, kArchiverResourceId),
      1);
  EXPECT_EQ(Resource(image, kArchiverResourceType, kArchiverResourceId), "tiny");
  // The rewritten image is started from the temporary folder and must exit with code 0.
  EXPECT_EQ(testutil::RunProcess(L"\"" + image + L"\"", temp_.path()).exit_code, 0u);
}

TEST_F(ImageResourceTest, WriteNeverAddsOrRemovesAResource) {
  const std::wstring source = temp_ / L"payload.bin";
  ASSERT_TRUE(WriteBytes(source, "new bytes"));
  const std::wstring lacking = CopyImage(L"payload_test_image_no_storage");
  const std::string before = ReadBytes(lacking);
  EXPECT_EQ(
      WriteImageResource(lacking.c_str(), source.c_str(), kStorageResourceType, kStorageResourceId),
      0);
  // The refused write leaves every byte of the image unchanged.
  EXPECT_EQ(ReadBytes(lacking), before);
  EXPECT_EQ(Resource(lacking, kStorageResourceType, kStorageResourceId), "<none>");

  // An empty source would delete the resource.
  const std::wstring image = CopyImage(L"payload_test_image");
  const std::string intact = ReadBytes(image);
  const std::wstring empty = temp_ / L"empty.bin";
  ASSERT_TRUE(WriteBytes(empty, ""));
  EXPECT_EQ(
      WriteImageResource(image.c_str(), empty.c_str(), kEngineResourceType, kEngineResourceId), 0);
  EXPECT_EQ(ReadBytes(image), intact);
  // A missing source fails too, since its copy is made before the image is checked or touched.
  EXPECT_EQ(WriteImageResource(image.c_str(), (temp_ / L"missing.bin").c_str(), kEngineResourceType,
                               kEngineResourceId),
            0);
  EXPECT_EQ(ReadBytes(image), intact);
}

}  // namespace
}  // namespace setup
