/*
 * Checks the file streams handed to the archive library. COutFileStream is checked writing,
 * seeking and resizing a new file. CInFileStream is checked reading, seeking, and reporting size,
 * attributes, write time and link count. A further test shows the file stays open until the last
 * reference is released. Create or Open must succeed before any other call, and a failed open
 * leaves the system error in GetLastError.
 */
#include <gtest/gtest.h>

#include "payload/sevenzip/in_file_stream.h"
#include "payload/sevenzip/out_file_stream.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "win/com_ptr.h"

namespace ThirdParty {
namespace {

using testutil::ReadBytes;
using testutil::TempFolder;
using testutil::WriteBytes;
using win::ComPtr;

TEST(FileStreamsTest, OutStreamWritesSeeksAndResizes) {
  TempFolder temp;
  const std::wstring path = temp / L"out.bin";
  ComPtr<COutFileStream> stream(new COutFileStream);
  ASSERT_TRUE(stream->Create(path.c_str()));

  UInt32 processed = 0;
  ASSERT_EQ(stream->Write("0123456789", 10, &processed), S_OK);
  EXPECT_EQ(processed, 10u);
  UInt64 position = 0;
  ASSERT_EQ(stream->Seek(2, FILE_BEGIN, &position), S_OK);
  EXPECT_EQ(position, 2u);
  ASSERT_EQ(stream->Write("ab", 2, nullptr), S_OK);
  // SetSize cuts the file and leaves the position where it was.
  ASSERT_EQ(stream->SetSize(6), S_OK);
  // The position is 4 because "ab" was written at offset 2, and SetSize(6) does not move it.
  ASSERT_EQ(stream->Seek(0, FILE_CURRENT, &position), S_OK);
  EXPECT_EQ(position, 4u);
  ASSERT_EQ(stream->Seek(0, FILE_END, &position), S_OK);
  EXPECT_EQ(position, 6u);
  // An origin other than FILE_BEGIN, FILE_CURRENT or FILE_END is refused.
  EXPECT_EQ(stream->Seek(0, 3, &position), STG_E_INVALIDFUNCTION);
  // Seven bytes back from the end of a 6-byte file would be offset -1, so the seek fails.
  EXPECT_EQ(stream->Seek(-7, FILE_END, &position), HRESULT_FROM_WIN32(ERROR_NEGATIVE_SEEK));
  // The count is 12, the total of the bytes passed to Write (10 + 2), not the file size of 6.
  EXPECT_EQ(stream->bytes_written(), 12u);
  EXPECT_EQ(stream->Close(), S_OK);
  // "ab" overwrote "23", and SetSize cut everything after offset 6.
  EXPECT_EQ(ReadBytes(path), "01ab45");
}

TEST(FileStreamsTest, InStreamReadsSeeksAndDescribesTheFile) {
  TempFolder temp;
  const std::wstring path = temp / L"in.bin";
  ASSERT_TRUE(WriteBytes(path, "hello archive"));
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  ComPtr<CInFileStream> stream(new CInFileStream);
  ASSERT_TRUE(stream->Open(path.c_str()));

  char buffer[16] = {};
  UInt32 processed = 0;
  // The file is 13 bytes, so the seek lands on offset 6, where "archive" starts.
  ASSERT_EQ(stream->Seek(-7, FILE_END, nullptr), S_OK);
  ASSERT_EQ(stream->Read(buffer, sizeof(buffer), &processed), S_OK);
  EXPECT_EQ(std::string(buffer, processed), "archive");
  // At the end, Read still returns S_OK and reports 0 bytes.
  ASSERT_EQ(stream->Read(buffer, sizeof(buffer), &processed), S_OK);
  EXPECT_EQ(processed, 0u);  // end of stream
  EXPECT_EQ(stream->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);

  UInt64 size = 0;
  ASSERT_EQ(stream->GetSize(&size), S_OK);
  EXPECT_EQ(size, 13u);
  UInt32 attributes = 0;
  FILETIME written = {};
  // The null arguments are fields not asked for; only size, write time and attributes are filled.
  ASSERT_EQ(stream->GetProps(&size, nullptr, nullptr, &written, &attributes), S_OK);
  EXPECT_EQ(size, 13u);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
  EXPECT_NE(written.dwLowDateTime | written.dwHighDateTime, 0u);
  StreamFileProps props = {};
  ASSERT_EQ(stream->GetProps2(&props), S_OK);
  EXPECT_EQ(props.size, 13u);
  EXPECT_EQ(props.attributes, attributes);
  EXPECT_EQ(props.last_write_time.dwLowDateTime, written.dwLowDateTime);
  // Every existing file has at least one link.
  EXPECT_GE(props.num_links, 1u);
}

TEST(FileStreamsTest, TheLastReleaseClosesTheFile) {
  TempFolder temp;
  const std::wstring path = temp / L"held.bin";
  ASSERT_TRUE(WriteBytes(path, "data"));
  ComPtr<CInFileStream> stream(new CInFileStream);
  ASSERT_TRUE(stream->Open(path.c_str()));
  ComPtr<CInFileStream> second = stream;
  stream.Reset();
  // The remaining reference keeps the handle open, and its sharing does not allow deletion.
  EXPECT_FALSE(::DeleteFileW(path.c_str()));  // still shared for reading only
  second.Reset();
  EXPECT_TRUE(::DeleteFileW(path.c_str()));
}

TEST(FileStreamsTest, OpeningAMissingFileFailsWithTheSystemError) {
  TempFolder temp;
  ComPtr<CInFileStream> stream(new CInFileStream);
  EXPECT_FALSE(stream->Open((temp / L"missing.bin").c_str()));
  // Open reports failure by returning false and leaves the reason in GetLastError.
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ComPtr<COutFileStream> out(new COutFileStream);
  EXPECT_FALSE(out->Create((temp / L"no\\such\\folder.bin").c_str()));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace ThirdParty
