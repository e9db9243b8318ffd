/*
 * Tests for CCombinedFile: packing a folder into a framed file and restoring it with both methods,
 * the byte layout they write, and the refusal of damaged, forged, oversized or wrongly named
 * input. The fixture wraps construction and the calls in Combine and Extract, captures the
 * extraction callback into Notification values, and at TearDown checks that the shared work folder
 * is empty. The layout checks read a 34-byte head, the payload, then a 22-byte tail, with 692-byte
 * records followed by the blobs.
 */
#include "payload/combined/combined_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload/combined/tests/combined_test_support.h"
#include "payload/sevenzip/sevenzip_archive.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "payload/storage/combined_storage.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

using testutil::CraftedEntry;
using testutil::CraftPayload;
using testutil::CraftZlibCombined;
using testutil::FileTimeOf;
using testutil::FrameCombined;
using testutil::LastWriteTime;
using testutil::PathExists;
using testutil::ReadBytes;
using testutil::ReadTree;
using testutil::SampleBytes;
using testutil::TempFolder;
using testutil::Tree;
using testutil::WriteBytes;
using testutil::WriteTree;

// The record stride in the payload; record i starts at i * 692 bytes.
constexpr std::size_t kRecordSize = 692;

// memcpy lets the fields be read at any offset, aligned or not.
std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

// Reads `chars` UTF-16 units (two bytes each) and cuts at the first zero: a 260-unit field holding
// "a.txt" then zeros gives "a.txt".
std::wstring TextAt(const std::string& bytes, std::size_t offset, std::size_t chars) {
  std::wstring text(chars, L'\0');
  std::memcpy(&text[0], bytes.data() + offset, chars * 2);
  return text.substr(0, text.find(L'\0'));
}

const Tree& SampleTree() {
  // A function-local static built once: an empty file, a file above 64 KiB (70000 bytes) and names
  // two folders deep.
  static const Tree tree = {
      {L"readme.txt", "hello, combined world\n"},
      {L"empty.dat", ""},
      {L"bin\\engine.dll", SampleBytes(70000, 1)},
      {L"bin\\skins\\main.xml", SampleBytes(9000, 2)},
  };
  return tree;
}

// One callback call as received; the context is kept so tests can check it comes back unchanged.
struct Notification {
  std::uint32_t kind;
  std::wstring path;
  std::uint32_t stored_size;
  std::uint32_t data_size;
  void* context;
};

// The extraction callback; `context` must be the std::vector<Notification> that Extract was given.
void Record(std::uint32_t kind, const wchar_t* path, std::uint32_t stored_size,
            std::uint32_t data_size, void* context) {
  static_cast<std::vector<Notification>*>(context)->push_back(
      {kind, path, stored_size, data_size, context});
}

class CombinedFileTest : public ::testing::Test {
 protected:
  std::wstring SevenZip() const { return testutil::SevenZipDllPath(); }

  // A folder below the test folder holding `tree`, with a trailing backslash.
  std::wstring MakeSource(const std::wstring& name, const Tree& tree) {
    // The trailing backslash lets tree names be appended directly.
    const std::wstring root = temp_ / (name + L"\\");
    testutil::MakeFolders(root);
    WriteTree(root, tree);
    return root;
  }

  // A one-item 7z archive made by the real 7z.exe: `content` under the item path `name`.
  std::string SevenZipArchiveOf(const std::wstring& name, const std::string& content) {
    testutil::TempFolder folder;
    WriteBytes(folder / name, content);
    // Runs inside its own temporary folder, which is removed once the archive has been read back.
    const testutil::ProcessResult made =
        testutil::RunSevenZipTool(L"a -t7z archive.7z " + name, folder.path());
    EXPECT_EQ(made.exit_code, 0u) << made.output;
    return ReadBytes(folder / L"archive.7z");
  }

  int Combine(int method, const std::wstring& folder, const std::wstring& file) {
    CCombinedFile combined(file.c_str(), nullptr, 0, SevenZip().c_str());
    // 260 is the buffer length passed with the folder path; the call answers 1 on success and 0 on
    // failure.
    return combined.CombineFolder(folder.c_str(), 260, method);
  }

  int Extract(int method, const std::wstring& file, const std::wstring& folder,
              std::vector<Notification>* notes = nullptr, CCombinedStorage* storage = nullptr) {
    // A null storage attaches no store; the callback is passed only when notes are wanted.
    CCombinedFile combined(file.c_str(), storage, 0, SevenZip().c_str());
    return combined.ExtractToFolder(folder.c_str(), 260, nullptr, nullptr, method,
                                    notes ? Record : nullptr, notes);
  }

  // Every operation, whichever way it ends, must leave the work folder as it found it.
  void TearDown() override {
    // Any leftover work file or folder shows up here as a non-empty list.
    EXPECT_EQ(testutil::WorkFolderEntries(), std::vector<std::wstring>());
  }

  TempFolder temp_;
  TempFolder private_root_;
  // Members are built in declaration order, so private_root_ exists before private_temp_ is given
  // its path.
  testutil::PrivateTempFolder private_temp_{private_root_.path()};
};

TEST_F(CombinedFileTest, RoundTripRestoresFilesAndWriteTimesForBothMethods) {
  const std::wstring source = MakeSource(L"src", SampleTree());
  // An empty folder has no files to list, so it gets no record and is absent after restoring.
  testutil::MakeFolders(source + L"hollow\\");  // empty folders are not kept
  for (int method : {kMethodZlib, kMethodSevenZip}) {
    SCOPED_TRACE(method);
    const std::wstring file = temp_ / (L"packed" + std::to_wstring(method));
    const std::wstring destination = temp_ / (L"out" + std::to_wstring(method) + L"\\");
    ASSERT_EQ(Combine(method, source, file), 1);
    CCombinedFile probe(file.c_str(), nullptr, 0, SevenZip().c_str());
    EXPECT_EQ(probe.IsCombinedFile(), 1);

    ASSERT_EQ(Extract(method, file, destination), 1);
    EXPECT_EQ(ReadTree(destination), SampleTree());
    EXPECT_FALSE(PathExists(destination + L"hollow"));
    // The restored files carry the source's last write times, not the time of extraction.
    for (const auto& entry : SampleTree()) {
      EXPECT_EQ(LastWriteTime(destination + entry.first), LastWriteTime(source + entry.first))
          << entry.first;
    }
  }
}

TEST_F(CombinedFileTest, MethodOneLayoutIsMarkersHeaderAndOneZlibStreamAtOffset34) {
  const std::wstring source = MakeSource(L"src", SampleTree());
  const std::wstring file = temp_ / L"ui.cbf";
  ASSERT_EQ(Combine(kMethodZlib, source, file), 1);
  const std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 56u);
  // The head marker is read as 11 UTF-16 units, 22 bytes, whose last unit is the terminator at
  // bytes 20 and 21.
  EXPECT_EQ(TextAt(bytes, 0, 11), L"{[!CBFH!]}");
  EXPECT_EQ(bytes.substr(20, 2), std::string(2, '\0'));
  // The words at 22, 26 and 30: 1 here, the record count (4), and an extra-block size of 0.
  EXPECT_EQ(U32At(bytes, 22), 1u);
  EXPECT_EQ(U32At(bytes, 26), SampleTree().size());
  EXPECT_EQ(U32At(bytes, 30), 0u);
  EXPECT_EQ(TextAt(bytes, bytes.size() - 22, 11), L"{[!CBFT!]}");

  // The stream lies between the 34-byte head and the 22-byte tail.
  const std::string stream = bytes.substr(34, bytes.size() - 34 - 22);
  // 0x78 is the first byte of a zlib stream header.
  EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);
  // 1 MiB is ample: 4 records take 2768 bytes and the blobs 22 + 0 + 70000 + 9000 = 79022, so
  // 81790 bytes in all.
  uLongf size = 1 << 20;
  std::string payload(size, '\0');
  ASSERT_EQ(
      uncompress(reinterpret_cast<Bytef*>(&payload[0]), &size,
                 reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size())),
      Z_OK);
  payload.resize(size);

  const std::size_t count = SampleTree().size();
  // The data area starts after all records: 4 * 692 = 2768.
  std::size_t data = count * kRecordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = i * kRecordSize;
    const std::wstring name = TextAt(payload, at + 44, 260);
    SCOPED_TRACE(name);
    // Each record name must be a file of the tree, so record order can differ from the tree's
    // order.
    ASSERT_EQ(SampleTree().count(name), 1u);
    const std::string& content = SampleTree().at(name);
    EXPECT_EQ(U32At(payload, at), i);
    // Both size fields at 32 and 36 equal the content length under method 1, where a blob is the
    // bare bytes.
    EXPECT_EQ(U32At(payload, at + 28), 0u);
    EXPECT_EQ(U32At(payload, at + 32), content.size());
    EXPECT_EQ(U32At(payload, at + 36), content.size());
    EXPECT_EQ(U32At(payload, at + 40), 0u);
    EXPECT_EQ(payload.substr(at + 564, 128), std::string(128, '\0'));
    // The write time is stored as two 32-bit halves, low word at 20 and high word at 24, joined
    // here into one 64-bit value.
    EXPECT_EQ(testutil::FileTimeValue(FileTimeOf((std::uint64_t{U32At(payload, at + 24)} << 32) |
                                                 U32At(payload, at + 20))),
              LastWriteTime(source + name));
    // Blobs lie back to back in record order; the running offset advances by each blob's length.
    EXPECT_EQ(payload.substr(data, content.size()), content);
    data += content.size();
  }
  // The last blob ends exactly at the end of the payload: no slack bytes.
  EXPECT_EQ(data, payload.size());
}

TEST_F(CombinedFileTest, MethodTwoWrapsEveryBlobAndThePayloadIn7zArchives) {
  const std::wstring source = MakeSource(L"src", {{L"one.txt", "first"}, {L"d\\two.txt", "2"}});
  const std::wstring file = temp_ / L"client.cbf";
  ASSERT_EQ(Combine(kMethodSevenZip, source, file), 1);
  const std::string bytes = ReadBytes(file);
  const std::string signature("7z\xBC\xAF\x27\x1C", 6);
  // Under method 2 the whole payload is an archive, so the 7z signature starts right after the
  // 34-byte head.
  EXPECT_EQ(bytes.substr(34, 6), signature);

  CCombinedFile combined(file.c_str(), nullptr, 0, SevenZip().c_str());
  CombinedDirectory directory;
  std::vector<CombinedEntry> entries;
  ASSERT_EQ(testutil::ReadEntries(&combined, kMethodSevenZip, &directory, &entries), 1);
  ASSERT_EQ(entries.size(), 2u);
  std::uint32_t total = 0;
  for (const CombinedEntry& entry : entries) {
    // A blob of at least 33 bytes for files of 5 and 1 bytes shows it holds an archive rather than
    // the content.
    EXPECT_GT(entry.storedSize, 32u) << "a whole archive, not the bare bytes";
    total += entry.storedSize;
  }
  // The stored sizes account for the whole data area.
  EXPECT_EQ(total, directory.data_size);
}

TEST_F(CombinedFileTest, NotifiesOncePerRecordInOrderWithTheDataAreaSize) {
  const std::wstring source = MakeSource(L"src", SampleTree());
  for (int method : {kMethodZlib, kMethodSevenZip}) {
    SCOPED_TRACE(method);
    const std::wstring file = temp_ / (L"packed" + std::to_wstring(method));
    ASSERT_EQ(Combine(method, source, file), 1);
    CCombinedFile reader(file.c_str(), nullptr, 0, SevenZip().c_str());
    CombinedDirectory directory;
    std::vector<CombinedEntry> entries;
    ASSERT_EQ(testutil::ReadEntries(&reader, method, &directory, &entries), 1);

    const std::wstring destination = temp_ / (L"out" + std::to_wstring(method) + L"\\");
    std::vector<Notification> notes;
    ASSERT_EQ(Extract(method, file, destination, &notes), 1);
    ASSERT_EQ(notes.size(), entries.size());
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      EXPECT_EQ(notes[i].kind, 0u);
      // Each notification names the full destination path built from the root and the record's
      // name, in record order.
      EXPECT_EQ(notes[i].path, destination + entries[i].name);
      EXPECT_EQ(notes[i].stored_size, entries[i].storedSize);
      EXPECT_EQ(notes[i].data_size, directory.data_size);
      EXPECT_EQ(notes[i].context, &notes);
      sum += notes[i].stored_size;
    }
    // Summing the stored sizes reported one by one gives the data area size, so a caller can show
    // progress against it.
    EXPECT_EQ(sum, directory.data_size);
  }
}

TEST_F(CombinedFileTest, DestinationRootGetsItsBackslashAndSourceRootNeedsNone) {
  const std::wstring source = MakeSource(L"src", {{L"a.txt", "A"}, {L"s\\b.txt", "B"}});
  const std::wstring file = temp_ / L"packed";
  // Packed without the trailing backslash: names still carry no leading separator.
  ASSERT_EQ(Combine(kMethodZlib, source.substr(0, source.size() - 1), file), 1);
  CCombinedFile reader(file.c_str(), nullptr, 0, nullptr);
  CombinedDirectory directory;
  std::vector<CombinedEntry> entries;
  ASSERT_EQ(testutil::ReadEntries(&reader, kMethodZlib, &directory, &entries), 1);
  for (const CombinedEntry& entry : entries) EXPECT_NE(entry.name[0], L'\\');

  const std::wstring without = temp_ / L"plain";
  ASSERT_EQ(Extract(kMethodZlib, file, without), 1);
  EXPECT_EQ(ReadBytes(without + L"\\a.txt"), "A");
  EXPECT_EQ(ReadBytes(without + L"\\s\\b.txt"), "B");
  // Had no separator been added, a.txt would have landed as "plaina.txt" beside the root.
  EXPECT_FALSE(PathExists(without + L"a.txt"));

  const std::wstring with = temp_ / L"slashed\\";
  ASSERT_EQ(Extract(kMethodZlib, file, with), 1);
  EXPECT_EQ(ReadBytes(with + L"s\\b.txt"), "B");

  // A root of 259 characters gets no separator: no name fits after it, so nothing is
  // restored, and nothing lands beside it under a joined name.
  const std::wstring prefix = temp_ / L"long";
  ASSERT_LT(prefix.size(), 259u);
  // temp_ / L"long" padded with 'x' to exactly 259 characters.
  const std::wstring long_root = prefix + std::wstring(259 - prefix.size(), L'x');
  EXPECT_EQ(Extract(kMethodZlib, file, long_root), 0);
  // The listing shows the root was never created and no joined name like "long...xa.txt" appeared.
  EXPECT_EQ(testutil::ListTree(temp_.path()),
            (std::vector<std::wstring>{L"packed", L"plain\\", L"plain\\a.txt", L"plain\\s\\",
                                       L"plain\\s\\b.txt", L"slashed\\", L"slashed\\a.txt",
                                       L"slashed\\s\\", L"slashed\\s\\b.txt", L"src\\",
                                       L"src\\a.txt", L"src\\s\\", L"src\\s\\b.txt"}));
}

TEST_F(CombinedFileTest, EmptyFolderPacksZeroEntriesThatDoNotExtract) {
  const std::wstring source = MakeSource(L"src", {});
  const std::wstring file = temp_ / L"packed";
  ASSERT_EQ(Combine(kMethodZlib, source, file), 1);
  const std::string bytes = ReadBytes(file);
  // The record count at 26 is 0.
  EXPECT_EQ(U32At(bytes, 26), 0u);
  // 56 = 34 head bytes + 22 tail bytes.
  const std::string stream = bytes.substr(34, bytes.size() - 56);
  uLongf size = 16;
  std::string payload(size, '\0');
  ASSERT_EQ(
      uncompress(reinterpret_cast<Bytef*>(&payload[0]), &size,
                 reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size())),
      Z_OK);
  // Zero entries give a zero-length payload: no records, no data area.
  EXPECT_EQ(size, 0u);

  const std::wstring destination = temp_ / L"out\\";
  std::vector<Notification> notes;
  // Restoring nothing counts as failure; the destination is not created and no callback is made.
  EXPECT_EQ(Extract(kMethodZlib, file, destination, &notes), 0);
  EXPECT_FALSE(PathExists(destination));
  EXPECT_TRUE(notes.empty());
}

TEST_F(CombinedFileTest, WrongOrUnknownMethodRestoresNothing) {
  const std::wstring source = MakeSource(L"src", {{L"a.txt", "A"}});
  const std::wstring zlib_file = temp_ / L"m1";
  const std::wstring archive_file = temp_ / L"m2";
  ASSERT_EQ(Combine(kMethodZlib, source, zlib_file), 1);
  ASSERT_EQ(Combine(kMethodSevenZip, source, archive_file), 1);
  const std::wstring destination = temp_ / L"out\\";
  // A file restored with the other method, or with unknown method 3, fails without creating the
  // destination.
  EXPECT_EQ(Extract(kMethodZlib, archive_file, destination), 0);
  EXPECT_EQ(Extract(kMethodSevenZip, zlib_file, destination), 0);
  EXPECT_EQ(Extract(3, zlib_file, destination), 0);
  EXPECT_FALSE(PathExists(destination));
  // Packing with method 0 fails and leaves no output file.
  EXPECT_EQ(Combine(0, source, temp_ / L"m0"), 0);
  EXPECT_FALSE(PathExists(temp_ / L"m0"));
}

TEST_F(CombinedFileTest, FilesWithoutBothMarkersAreRefusedUntouched) {
  const std::wstring source = MakeSource(L"src", {{L"a.txt", "A"}});
  const std::wstring good = temp_ / L"good";
  ASSERT_EQ(Combine(kMethodZlib, source, good), 1);
  const std::string bytes = ReadBytes(good);
  std::string bad_head = bytes;
  bad_head[2] = 'X';
  std::string unterminated_tail = bytes;
  unterminated_tail[bytes.size() - 1] = 'X';
  const struct {
    const wchar_t* name;
    std::string bytes;
  } cases[] = {
      {L"empty", ""},
      {L"short", bytes.substr(0, 21)},
      {L"head only", bytes.substr(0, 22)},
      {L"tail cut", bytes.substr(0, bytes.size() - 1)},
      {L"bad head", bad_head},
      {L"tail without terminator", unterminated_tail},
  };
  // Each case must fail both the marker check and extraction, and extraction must not create the
  // destination.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring file = temp_ / c.name;
    ASSERT_TRUE(WriteBytes(file, c.bytes));
    CCombinedFile probe(file.c_str(), nullptr, 0, nullptr);
    EXPECT_EQ(probe.IsCombinedFile(), 0);
    const std::wstring destination = temp_ / L"out\\";
    EXPECT_EQ(Extract(kMethodZlib, file, destination), 0);
    EXPECT_FALSE(PathExists(destination));
  }
}

TEST_F(CombinedFileTest, CheckingAMissingFileCreatesItEmptyOnlyInAnExistingFolder) {
  const std::wstring missing = temp_ / L"missing.cbf";
  CCombinedFile probe(missing.c_str(), nullptr, 0, nullptr);
  EXPECT_EQ(probe.IsCombinedFile(), 0);
  // The check on a missing file leaves an empty file in an existing folder but creates no folders.
  EXPECT_TRUE(PathExists(missing));
  EXPECT_EQ(ReadBytes(missing), "");

  const std::wstring nowhere = temp_ / L"no\\such\\file.cbf";
  CCombinedFile lost(nowhere.c_str(), nullptr, 0, nullptr);
  EXPECT_EQ(lost.IsCombinedFile(), 0);
  EXPECT_FALSE(PathExists(temp_ / L"no"));
}

TEST_F(CombinedFileTest, ReadHeadAnswersCountOnlyForAFullRead) {
  const std::wstring file = temp_ / L"head";
  ASSERT_TRUE(WriteBytes(file, std::string("0123456789")));
  CCombinedFile combined(file.c_str(), nullptr, 0, nullptr);
  char buffer[16] = {};
  // ReadHead answers the count only when every byte was read: 11 from a 10-byte file gives 0, as
  // do a null buffer and zero length.
  EXPECT_EQ(combined.ReadHead(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(combined.ReadHead(buffer, 11), 0);
  EXPECT_EQ(combined.ReadHead(nullptr, 4), 0);
  EXPECT_EQ(combined.ReadHead(buffer, 0), 0);
}

// Files this system writes are always consistent, so any disagreement between the
// records, their stored sizes, the sizes the entries restore to and the data area marks
// a damaged or forged file: it is refused whole, before anything is written.
TEST_F(CombinedFileTest, InconsistentContainersAreRefusedBeforeAnythingIsWritten) {
  CraftedEntry first;
  first.name = L"first.txt";
  first.blob = "first";
  CraftedEntry second;
  second.name = L"second.txt";
  second.blob = "second";
  CraftedEntry past_end = second;
  past_end.override_stored_size = true;
  // The second blob holds 6 bytes ("second") but its record claims 7, so the claim runs one byte
  // past the 11-byte data area.
  past_end.stored_size = 7;
  // One byte of the first file moved into the second: the blobs still fill the data area.
  CraftedEntry first_short = first;
  first_short.override_stored_size = true;
  first_short.stored_size = 4;
  CraftedEntry second_long = second;
  second_long.override_stored_size = true;
  second_long.stored_size = 7;
  // The record says 6 bytes restore from a 5-byte blob.
  CraftedEntry wrong_size = first;
  wrong_size.override_file_size = true;
  wrong_size.file_size = 6;
  std::string huge_extra = FrameCombined(testutil::ZlibCompress(CraftPayload({first})), 1);
  // Byte 30 is the low byte of extraSize, making it 127 for a file with no extra block.
  huge_extra[30] = '\x7F';  // extraSize far beyond the file
  // 11 trailing bytes ("unaccounted") after the only blob.
  std::string slack_payload = CraftPayload({first}) + "unaccounted";

  // Method 2: an entry archive holding five bytes under a record that promises ten.
  CraftedEntry archived;
  archived.name = L"a.txt";
  // The real archive holds five bytes, "fives", so only unpacking it can show the record's 10 is
  // false.
  archived.blob = SevenZipArchiveOf(L"a.txt", "fives");
  archived.override_file_size = true;
  archived.file_size = 10;
  CraftedEntry archived_right = archived;
  archived_right.file_size = 5;

  const struct {
    const wchar_t* name;
    int method;
    std::string bytes;
  } cases[] = {
      {L"count too large", kMethodZlib, CraftZlibCombined({first}, 2)},
      {L"count wraps", kMethodZlib, CraftZlibCombined({first}, 0x0600000)},
      {L"count lower than the records", kMethodZlib, CraftZlibCombined({first, second}, 1)},
      {L"blob past the end", kMethodZlib, CraftZlibCombined({first, past_end}, 2)},
      {L"stored sizes that shift bytes", kMethodZlib,
       CraftZlibCombined({first_short, second_long}, 2)},
      {L"record size unlike the stored size", kMethodZlib, CraftZlibCombined({wrong_size}, 1)},
      {L"bytes no record accounts for", kMethodZlib,
       FrameCombined(testutil::ZlibCompress(slack_payload), 1)},
      {L"stored payload with bytes no record accounts for", kMethodZlib,
       FrameCombined(slack_payload, 1, 0)},
      {L"extra block past the end", kMethodZlib, huge_extra},
      {L"payload not a zlib stream", kMethodZlib, FrameCombined(CraftPayload({first}), 1)},
      {L"entry archive shorter than its record", kMethodSevenZip,
       FrameCombined(SevenZipArchiveOf(L"payload", CraftPayload({archived_right, archived})), 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring file = temp_ / c.name;
    ASSERT_TRUE(WriteBytes(file, c.bytes));
    const std::wstring destination = temp_ / L"out\\";
    std::vector<Notification> notes;
    EXPECT_EQ(Extract(c.method, file, destination, &notes), 0);
    EXPECT_FALSE(PathExists(destination));
    EXPECT_TRUE(notes.empty());
    CCombinedFile reader(file.c_str(), nullptr, 0, SevenZip().c_str());
    CombinedDirectory directory;
    // ReadDirectory must refuse the same files that extraction refuses.
    EXPECT_EQ(reader.ReadDirectory(c.method, &directory), 0);
  }
  // The sound method-2 file the last case was made from restores.
  const std::wstring sound = temp_ / L"sound";
  // Framed with count 1 to match the single sound record.
  ASSERT_TRUE(WriteBytes(
      sound, FrameCombined(SevenZipArchiveOf(L"payload", CraftPayload({archived_right})), 1)));
  ASSERT_EQ(Extract(kMethodSevenZip, sound, temp_ / L"sound-out\\"), 1);
  EXPECT_EQ(ReadTree(temp_ / L"sound-out\\"), (Tree{{L"a.txt", "fives"}}));
}

// Sizes a 32-bit process cannot hold, claimed cheaply: sparse files and a zlib stream
// of zeros. Each is refused (or restored) from disk without the payload in memory, and
// leaves no work file behind (checked after every test).
TEST_F(CombinedFileTest, HugePayloadsAreRefusedWithoutHoldingThemInMemory) {
  // 1.5 GiB, 1610612736 bytes, more than a 32-bit process can allocate in one piece.
  const std::uint64_t stored_payload = 1536ull << 20;
  // Both head flags are tried: 1 frames the sparse bytes as compressed, 0 as stored.
  for (std::uint32_t packed : {1u, 0u}) {
    const std::wstring file = temp_ / (L"huge" + std::to_wstring(packed));
    // A sparse file with real head and tail but zeros between them, so it takes little disk space.
    ASSERT_TRUE(testutil::WriteSparseFile(file, 34 + stored_payload + 22,
                                          testutil::CombinedHead(1, packed),
                                          testutil::CombinedTail()));
    for (int method : {kMethodZlib, kMethodSevenZip}) {
      SCOPED_TRACE(std::to_wstring(packed) + L" " + std::to_wstring(method));
      EXPECT_EQ(Extract(method, file, temp_ / L"out\\"), 0);
      CCombinedFile reader(file.c_str(), nullptr, 0, SevenZip().c_str());
      CombinedDirectory directory;
      EXPECT_EQ(reader.ReadDirectory(method, &directory), 0);
    }
  }
  // An extra block of 1.5 GiB asked for by the caller.
  std::string head = testutil::CombinedHead(1);
  // Byte 33 is the high byte of extraSize at 30, giving 0x60000000, also 1.5 GiB.
  head[33] = '\x60';  // extraSize 0x60000000
  const std::wstring extra_file = temp_ / L"huge-extra";
  ASSERT_TRUE(testutil::WriteSparseFile(extra_file, 34 + (1536ull << 20) + 22, head,
                                        testutil::CombinedTail()));
  CCombinedFile extra_reader(extra_file.c_str(), nullptr, 0, SevenZip().c_str());
  unsigned char* extra = nullptr;
  std::uint32_t extra_size = 0;
  // Asking for the extra block must fail rather than allocate a block that size.
  EXPECT_EQ(extra_reader.ExtractToFolder((temp_ / L"out\\").c_str(), 260, &extra, &extra_size,
                                         kMethodZlib, nullptr, nullptr),
            0);

  // 1.2 GiB of zeros in about 1.2 MB of stream, under a record that claims nothing: the
  // inflation stops where the records say the payload ends.
  const std::string bomb = testutil::ZlibOfZeros(1229);
  ASSERT_LT(bomb.size(), 1400000u);
  const std::wstring file = temp_ / L"bomb";
  ASSERT_TRUE(WriteBytes(file, FrameCombined(bomb, 1)));
  EXPECT_EQ(Extract(kMethodZlib, file, temp_ / L"out\\"), 0);
  // Refused before the destination is created.
  EXPECT_FALSE(PathExists(temp_ / L"out"));
}

// A method-2 payload archive that unpacks to 1.2 GiB of zeros: it is unpacked to disk
// (the format gives no way to look at the records first), read from there and refused,
// and the work folder is emptied again. The archive is made from a sparse file with
// Deflate at its fastest, the quickest way the real 7z.exe has to make it.
TEST_F(CombinedFileTest, MethodTwoPayloadOfGigabytesIsReadFromDiskAndRefused) {
  TempFolder staging;
  // 1229 MiB of zeros, sparse, so staging costs almost no disk space.
  ASSERT_TRUE(testutil::WriteSparseFile(staging / L"payload", 1229ull << 20, "", ""));
  const testutil::ProcessResult made =
      testutil::RunSevenZipTool(L"a -t7z -m0=Deflate -mx1 payload.7z payload", staging.path());
  ASSERT_EQ(made.exit_code, 0u) << made.output;
  const std::string archive = ReadBytes(staging / L"payload.7z");
  // The archive stays under 4 MB while unpacking to more than 1.2 GiB.
  ASSERT_LT(archive.size(), 4000000u);
  const std::wstring file = temp_ / L"zeros";
  ASSERT_TRUE(WriteBytes(file, FrameCombined(archive, 1)));
  // Unpacked to the work folder, refused, and the work folder is emptied; TearDown checks that.
  EXPECT_EQ(Extract(kMethodSevenZip, file, temp_ / L"out\\"), 0);
  EXPECT_FALSE(PathExists(temp_ / L"out"));
}

// A reader refuses a payload, data area or blob past 32 bits, so packing must not make
// one: files of 2.5 GiB each (sparse, nothing to read) are refused before any copy.
TEST_F(CombinedFileTest, PackingRefusesATreePastTheFormatsSizes) {
  const std::wstring source = MakeSource(L"src", {{L"a.txt", "A"}});
  for (const wchar_t* name : {L"big1.bin", L"big2.bin"}) {
    // 2560 MiB each: either alone is below 4 GiB, but together they make 5 GiB, past
    // kMaxPayloadSize.
    ASSERT_TRUE(testutil::WriteSparseFile(source + name, 2560ull << 20, "x", "y"));
  }
  const std::wstring file = temp_ / L"packed";
  EXPECT_EQ(Combine(kMethodZlib, source, file), 0);
  // The refusal leaves no partial output file.
  EXPECT_FALSE(PathExists(file));
}

// Paths are kept in 260-character buffers; a longer one is refused, never cut to a
// path that names another file.
TEST_F(CombinedFileTest, PathsTooLongForTheBuffersAreRefusedNotCut) {
  const std::wstring source = MakeSource(L"src", {{L"a.txt", "A"}});
  const std::wstring good = temp_ / L"good";
  ASSERT_EQ(Combine(kMethodZlib, source, good), 1);
  // Names about 300 characters long, past the 260-character buffers.
  const std::wstring long_file = temp_ / std::wstring(300 - temp_.path().size(), L'f');
  const std::wstring long_dll = temp_ / std::wstring(300 - temp_.path().size(), L'd');
  {
    CCombinedFile combined(long_file.c_str(), nullptr, 0, SevenZip().c_str());
    EXPECT_EQ(combined.IsCombinedFile(), 0);
    // Each call on the long path fails rather than work on a cut-short path.
    EXPECT_EQ(combined.CombineFolder(source.c_str(), 260, kMethodZlib), 0);
    char head[4];
    EXPECT_EQ(combined.ReadHead(head, 4), 0);
  }
  // A valid file with a too-long 7z library path still fails extraction.
  CCombinedFile far_library(good.c_str(), nullptr, 0, long_dll.c_str());
  EXPECT_EQ(far_library.ExtractToFolder((temp_ / L"out\\").c_str(), 260, nullptr, nullptr,
                                        kMethodZlib, nullptr, nullptr),
            0);
  // Nothing appeared under the first 259 characters of either path.
  EXPECT_EQ(testutil::ListTree(temp_.path()),
            (std::vector<std::wstring>{L"good", L"src\\", L"src\\a.txt"}));
}

// The payload archive must hold one plain file. An item path with folders, or one too
// long for the work folder, is refused before anything is unpacked, so no work folder
// is left with folders in it that nothing could remove.
TEST_F(CombinedFileTest, PayloadArchiveWithAnythingButOnePlainFileIsRefused) {
  // An empty payload: the archive's contents are refused for their item path alone.
  const std::string payload = CraftPayload({});
  const std::wstring staged = temp_ / L"payload.bin";
  ASSERT_TRUE(WriteBytes(staged, payload));
  // 5 + 120 + 1 + 120 + 12 = 258 characters, too long to place under the work folder.
  const std::wstring deep = std::wstring(L"deep\\") + std::wstring(120, L'p') + L"\\" +
                            std::wstring(120, L'q') + L"\\payload.bin";
  for (const std::wstring& item : {std::wstring(L"in\\payload.bin"), deep}) {
    SCOPED_TRACE(item);
    const std::wstring archive = temp_ / L"payload.7z";
    ::DeleteFileW(archive.c_str());
    CSevenZipArchive writer(archive.c_str(), SevenZip().c_str());
    ASSERT_EQ(writer.AddItem(staged.c_str(), item.c_str(), 1), 0);
    const std::wstring file = temp_ / L"odd-payload";
    // Count 0 matches the empty payload.
    ASSERT_TRUE(WriteBytes(file, FrameCombined(ReadBytes(archive), 0)));
    EXPECT_EQ(Extract(kMethodSevenZip, file, temp_ / L"out\\"), 0);
    EXPECT_FALSE(PathExists(temp_ / L"out"));
  }
}

TEST_F(CombinedFileTest, HostileNamesAreSkippedAndTheRestIsRestored) {
  std::vector<CraftedEntry> entries;
  for (const wchar_t* name :
       {L"good.txt", L"..\\escaped.txt", L"\\rooted.txt", L"inner\\..\\..\\escaped2.txt",
        L"Z:\\escaped3.txt", L"inner\\fine.txt"}) {
    CraftedEntry entry;
    entry.name = name;
    entry.blob = "payload";
    entries.push_back(entry);
  }
  const std::wstring file = temp_ / L"hostile";
  ASSERT_TRUE(WriteBytes(file, CraftZlibCombined(entries, 6)));
  const std::wstring destination = temp_ / L"deep\\out\\";
  std::vector<Notification> notes;
  // Skipped entries make the run answer 0 even though the safe ones are restored.
  EXPECT_EQ(Extract(kMethodZlib, file, destination, &notes), 0);
  EXPECT_EQ(ReadTree(temp_ / L"deep\\"),
            (Tree{{L"out\\good.txt", "payload"}, {L"out\\inner\\fine.txt", "payload"}}));
  EXPECT_FALSE(PathExists(temp_ / L"escaped.txt"));
  EXPECT_FALSE(PathExists(temp_ / L"escaped2.txt"));
  EXPECT_FALSE(PathExists(L"Z:\\escaped3.txt"));
  // The callback fires for all six records, skipped ones included.
  EXPECT_EQ(notes.size(), 6u);
}

TEST_F(CombinedFileTest, StoredUncompressedPayloadIsReadAsItIs) {
  CraftedEntry entry;
  entry.name = L"raw.txt";
  entry.blob = "raw bytes";
  // A FILETIME given in 100-nanosecond ticks, checked unchanged after restoring.
  entry.last_write_time = FileTimeOf(130000000000000000ull);
  const std::wstring file = temp_ / L"raw";
  // Count 1, head flag 0 for a stored payload, and a 4-byte extra block.
  ASSERT_TRUE(WriteBytes(file, FrameCombined(CraftPayload({entry}), 1, 0, "xtra")));
  const std::wstring destination = temp_ / L"out\\";
  CCombinedFile combined(file.c_str(), nullptr, 0, nullptr);
  unsigned char* extra = nullptr;
  std::uint32_t extra_size = 0;
  ASSERT_EQ(combined.ExtractToFolder(destination.c_str(), 260, &extra, &extra_size, kMethodZlib,
                                     nullptr, nullptr),
            1);
  // The extra block comes back through the out parameters, with its size.
  ASSERT_EQ(extra_size, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(extra), 4), "xtra");
  EXPECT_EQ(ReadBytes(destination + L"raw.txt"), "raw bytes");
  EXPECT_EQ(LastWriteTime(destination + L"raw.txt"), 130000000000000000ull);
}

TEST_F(CombinedFileTest, StoreEntriesComeFromTheAttachedStore) {
  // The store: marker, then a 7z archive whose item is named after the key.
  const std::wstring staged = MakeSource(L"staged", {{L"k1.dat", "from the store"}});
  const std::wstring store_archive = temp_ / L"store.7z";
  CSevenZipArchive archive(store_archive.c_str(), SevenZip().c_str());
  ASSERT_EQ(archive.AddItem((staged + L"k1.dat").c_str(), L"k1.dat", 1), 0);
  const std::wstring store_path = temp_ / L"store";
  // The store file is the 11-byte marker, including its terminating zero, followed by the archive.
  ASSERT_TRUE(WriteBytes(store_path, std::string("@@*&^%$#@@", 11) + ReadBytes(store_archive)));

  CraftedEntry stored;
  stored.name = L"sub\\stored.txt";
  // Flag 1 marks a store entry: it has no blob, and its content comes from the store under the
  // key.
  stored.storage_flag = 1;
  stored.storage_key = L"k1";
  stored.last_write_time = FileTimeOf(131000000000000000ull);
  const std::wstring payload_file = temp_ / L"payload.bin";
  ASSERT_TRUE(WriteBytes(payload_file, CraftPayload({stored})));
  const std::wstring payload_archive = temp_ / L"payload.7z";
  CSevenZipArchive wrapper(payload_archive.c_str(), SevenZip().c_str());
  ASSERT_EQ(wrapper.AddItem(payload_file.c_str(), L"payload.bin", 1), 0);
  const std::wstring file = temp_ / L"with-store";
  // The payload is wrapped in a 7z archive, since this test restores with method 2.
  ASSERT_TRUE(WriteBytes(file, FrameCombined(ReadBytes(payload_archive), 1)));

  CCombinedStorage store(store_path.c_str(), SevenZip().c_str());
  const std::wstring destination = temp_ / L"out\\";
  ASSERT_EQ(Extract(kMethodSevenZip, file, destination, nullptr, &store), 1);
  EXPECT_EQ(ReadBytes(destination + L"sub\\stored.txt"), "from the store");
  EXPECT_EQ(LastWriteTime(destination + L"sub\\stored.txt"), 131000000000000000ull);

  // Without a store, or under method 1, the file is left empty and the run says so.
  const std::wstring bare = temp_ / L"bare\\";
  // Without a store the entry is still created, but empty, and the run answers 0.
  EXPECT_EQ(Extract(kMethodSevenZip, file, bare), 0);
  EXPECT_TRUE(PathExists(bare + L"sub\\stored.txt"));
  EXPECT_EQ(ReadBytes(bare + L"sub\\stored.txt"), "");
  const std::wstring zlib_file = temp_ / L"zlib-store";
  ASSERT_TRUE(WriteBytes(zlib_file, CraftZlibCombined({stored}, 1)));
  const std::wstring zlib_out = temp_ / L"zlib-out\\";
  // A store entry under method 1 is also left empty, even with a store attached.
  EXPECT_EQ(Extract(kMethodZlib, zlib_file, zlib_out, nullptr, &store), 0);
  EXPECT_EQ(ReadBytes(zlib_out + L"sub\\stored.txt"), "");
}

TEST_F(CombinedFileTest, PackingCommitsTheAttachedStoreAsAnEmptyStore) {
  const std::wstring source = MakeSource(L"src", {{L"a.txt", "A"}});
  const std::wstring store_path = temp_ / L"new.store";
  CCombinedStorage store(store_path.c_str(), SevenZip().c_str());
  CCombinedFile combined((temp_ / L"packed").c_str(), &store, 0, SevenZip().c_str());
  ASSERT_EQ(combined.CombineFolder(source.c_str(), 260, kMethodSevenZip), 1);
  const std::string bytes = ReadBytes(store_path);
  // 43 = 11 marker bytes + a 32-byte archive with no items.
  ASSERT_EQ(bytes.size(), 43u);
  EXPECT_EQ(bytes.substr(0, 11), std::string("@@*&^%$#@@", 11));
  EXPECT_EQ(bytes.substr(11, 6), std::string("7z\xBC\xAF\x27\x1C", 6));
}

TEST_F(CombinedFileTest, AnExistingFileIsReplacedNotAppendedTo) {
  const std::wstring source = MakeSource(L"src", {{L"a.txt", "A"}});
  const std::wstring file = temp_ / L"packed";
  ASSERT_TRUE(WriteBytes(file, SampleBytes(100000, 9)));
  ASSERT_EQ(Combine(kMethodZlib, source, file), 1);
  // Under 1000 bytes: the old 100000 bytes were replaced, not appended to.
  EXPECT_LT(ReadBytes(file).size(), 1000u);
  ASSERT_EQ(Extract(kMethodZlib, file, temp_ / L"out\\"), 1);
  EXPECT_EQ(ReadTree(temp_ / L"out\\"), (Tree{{L"a.txt", "A"}}));
}

TEST_F(CombinedFileTest, PackingFailsWhenAFileCannotBeRead) {
  const std::wstring source = MakeSource(L"src", {{L"a.txt", "A"}, {L"locked.bin", "secret"}});
  // Opened with no sharing, so the packer cannot read the file.
  win::ScopedHandle lock(::CreateFileW((source + L"locked.bin").c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(lock.valid());
  for (int method : {kMethodZlib, kMethodSevenZip}) {
    const std::wstring file = temp_ / (L"packed" + std::to_wstring(method));
    EXPECT_EQ(Combine(method, source, file), 0) << method;
    // A failed pack leaves no output file under either method.
    EXPECT_FALSE(PathExists(file)) << method;
  }
}

TEST_F(CombinedFileTest, EncryptedPayloadArchiveOpensOnlyWithThePassword) {
  const std::wstring source = MakeSource(L"src", {{L"client.exe", SampleBytes(5000, 4)}});
  const std::wstring file = temp_ / L"encrypted";
  CCombinedFile packer(file.c_str(), nullptr, 0, SevenZip().c_str());
  // true encrypts the archive headers too, so item names are hidden.
  packer.SetPayloadPassword(kPayloadPassword, true);
  ASSERT_EQ(packer.CombineFolder(source.c_str(), 260, kMethodSevenZip), 1);
  ASSERT_EQ(Extract(kMethodSevenZip, file, temp_ / L"out\\"), 1);
  EXPECT_EQ(ReadTree(temp_ / L"out\\"), (Tree{{L"client.exe", SampleBytes(5000, 4)}}));

  const std::string bytes = ReadBytes(file);
  const std::wstring payload = temp_ / L"payload.7z";
  // The payload archive is cut out between the 34-byte head and the 22-byte tail.
  ASSERT_TRUE(WriteBytes(payload, bytes.substr(34, bytes.size() - 56)));
  // With encrypted headers even listing needs the password, so a wrong one fails both listing and
  // testing.
  EXPECT_NE(testutil::RunSevenZipTool(L"l -pwrong \"" + payload + L"\"", temp_.path()).exit_code,
            0u);
  EXPECT_NE(testutil::RunSevenZipTool(L"t -pwrong \"" + payload + L"\"", temp_.path()).exit_code,
            0u);
  EXPECT_EQ(testutil::RunSevenZipTool(L"t -p274QX \"" + payload + L"\"", temp_.path()).exit_code,
            0u);
}

}  // namespace
}  // namespace setup
