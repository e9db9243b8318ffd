/*
 * Exercises CSevenZipArchive against archives written and checked by the real 7z.exe. Each test
 * builds files in its own temporary folder and archives them with the tool or with AddItem. It
 * then lists, extracts or commits through the class and compares the results with files on disk or
 * with the tool's own listing and test runs. The fixture loads the library once for the whole
 * suite. The archive methods return 0 on success and 1 on failure, and several tests delete files
 * afterwards to show no handle was left open.
 */
#include "payload/sevenzip/sevenzip_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "payload/sevenzip/sevenzip_library.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace setup {
namespace {

using testutil::ListedItemPaths;
using testutil::ListTree;
using testutil::PathExists;
using testutil::ProcessResult;
using testutil::QuotedArgument;
using testutil::ReadBytes;
using testutil::RunSevenZipTool;
using testutil::SampleBytes;
using testutil::TempFolder;
using testutil::Tree;
using testutil::WriteBytes;

class SevenZipArchiveTest : public ::testing::Test {
 protected:
  // This runs once before the first test. The library then stays loaded for the process, so every
  // later archive object finds it already present.
  static void SetUpTestSuite() {
    ASSERT_TRUE(LoadSevenZipLibrary(testutil::SevenZipDllPath().c_str()));
  }

  // Writes `tree` into a new folder `name` of the test's temporary folder.
  std::wstring MakeTree(const std::wstring& name, const Tree& tree) {
    // The trailing separator lets callers append item paths directly, as in source +
    // L"bin\\app.exe".
    const std::wstring root = temp_ / (name + L"\\");
    EXPECT_TRUE(testutil::MakeFolders(root));
    EXPECT_TRUE(testutil::WriteTree(root, tree));
    return root;
  }

  // Archives everything in `source_folder` with the real 7z.exe.
  std::wstring SevenZipAdd(const std::wstring& archive_name, const std::wstring& source_folder,
                           const std::wstring& switches = L"") {
    const std::wstring archive = temp_ / archive_name;
    // Running in `source_folder` makes the wildcard store its contents with paths relative to it.
    // Extra switches go between the archive type and the archive name.
    const ProcessResult result = RunSevenZipTool(
        L"a -t7z " + switches + L" " + QuotedArgument(archive) + L" *", source_folder);
    EXPECT_EQ(result.exit_code, 0u) << result.output;
    return archive;
  }

  std::wstring ArchivePath(const std::wstring& name) { return temp_ / name; }

  // Only the listed files are compared, not the absence of others. `folder` must end with a
  // separator.
  static void ExpectTree(const std::wstring& folder, const Tree& expected) {
    for (const auto& file : expected) {
      EXPECT_EQ(ReadBytes(folder + file.first), file.second) << file.first;
    }
  }

  // -slt asks for the technical listing, one block per item, which ListedItemPaths turns into the
  // item paths in archive order.
  static std::vector<std::string> SevenZipListing(const std::wstring& archive,
                                                  const std::wstring& switches = L"") {
    const ProcessResult result = RunSevenZipTool(
        L"l -slt " + switches + L" " + QuotedArgument(archive), testutil::ProgramFolder());
    EXPECT_EQ(result.exit_code, 0u) << result.output;
    return ListedItemPaths(result.output);
  }

  // Returns the exit code of the tool's test command: 0 when every item checks out, 2 in the
  // wrong-password cases below.
  static DWORD SevenZipTest(const std::wstring& archive, const std::wstring& switches = L"") {
    return RunSevenZipTool(L"t " + switches + L" " + QuotedArgument(archive),
                           testutil::ProgramFolder())
        .exit_code;
  }

  TempFolder temp_;
};

// Two levels of folders and a zero-byte file, so extraction must create parents and write empty
// items.
const Tree kNestedTree = {
    {L"readme.txt", "read me first"},
    {L"bin\\app.exe", SampleBytes(70000, 1)},
    {L"bin\\lang\\en.dll", SampleBytes(3000, 2)},
    {L"empty.dat", ""},
};

TEST_F(SevenZipArchiveTest, ExtractsFoldersFilesAndTimesOfA7zExeArchive) {
  const std::wstring source = MakeTree(L"src", kNestedTree);
  ASSERT_TRUE(testutil::MakeFolders(source + L"no_files"));
  // The empty folder goes into the archive too, so the later ListTree comparison also checks that
  // empty folders come out.
  const std::wstring archive_path = SevenZipAdd(L"nested.7z", source);

  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  const std::wstring destination = temp_ / L"out";  // no trailing separator
  // A null index list with kAllItems extracts every item.
  ASSERT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 0);
  ExpectTree(destination + L"\\", kNestedTree);
  EXPECT_EQ(ListTree(destination), ListTree(source));

  WIN32_FILE_ATTRIBUTE_DATA original, extracted;
  ASSERT_TRUE(
      ::GetFileAttributesExW((source + L"bin\\app.exe").c_str(), GetFileExInfoStandard, &original));
  ASSERT_TRUE(::GetFileAttributesExW((destination + L"\\bin\\app.exe").c_str(),
                                     GetFileExInfoStandard, &extracted));
  // The last-write time stored in the archive is applied to the extracted file.
  EXPECT_EQ(::CompareFileTime(&original.ftLastWriteTime, &extracted.ftLastWriteTime), 0);
  // Every handle is gone once the call returns.
  EXPECT_TRUE(::DeleteFileW(archive_path.c_str()));
  EXPECT_TRUE(::DeleteFileW((destination + L"\\bin\\app.exe").c_str()));
}

TEST_F(SevenZipArchiveTest, OpensArchivesEncryptedWithThePayloadPassword) {
  const Tree tree = {{L"a.txt", "payload a"}, {L"dir\\b.bin", SampleBytes(20000, 3)}};
  const std::wstring source = MakeTree(L"src", tree);
  // The second variant also encrypts the headers, so even the listing needs the password.
  for (const wchar_t* switches : {L"-p274QX", L"-p274QX -mhe=on"}) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(switches)));
    // The same archive name is reused each pass and deleted at the end, since the tool's add
    // command would otherwise add to the archive already there.
    const std::wstring archive_path = SevenZipAdd(L"secret.7z", source, switches);
    CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());

    std::vector<ArchiveListing> listings;
    ASSERT_EQ(archive.ListItems(&listings), 0);
    EXPECT_EQ(listings.size(), 3u);  // two files and a folder
    const std::wstring destination = temp_ / L"out\\";
    ASSERT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 0);
    ExpectTree(destination, tree);
    // This clears the destination so the next pass starts empty.
    testutil::DeleteTree(destination);
    ASSERT_TRUE(::DeleteFileW(archive_path.c_str()));
  }
}

// With plain headers, the library lists the items but hands every encrypted item over
// in test mode and reports it as a data error; with encrypted headers, it cannot open
// the archive at all. Both extractions fail and write nothing.
TEST_F(SevenZipArchiveTest, AWrongPasswordFailsTheExtraction) {
  const std::wstring source = MakeTree(L"src", {{L"a.txt", "not for us"}, {L"b.txt", "nor this"}});
  struct Case {
    const wchar_t* switches;
    int list_result;
  };
  // With plain headers the listing still succeeds and sees both files. With encrypted headers the
  // listing fails and leaves the vector empty.
  for (const Case& c : {Case{L"-pOTHER", 0}, Case{L"-pOTHER -mhe=on", 1}}) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.switches)));
    const std::wstring archive_path = SevenZipAdd(L"other.7z", source, c.switches);
    CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
    std::vector<ArchiveListing> listings;
    EXPECT_EQ(archive.ListItems(&listings), c.list_result);
    EXPECT_EQ(listings.size(), c.list_result == 0 ? 2u : 0u);

    const std::wstring destination = temp_ / L"out\\";
    EXPECT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 1);
    // Neither failure leaves a partial file behind.
    EXPECT_TRUE(ListTree(destination).empty());
    testutil::DeleteTree(destination);
    ASSERT_TRUE(::DeleteFileW(archive_path.c_str()));
  }
}

TEST_F(SevenZipArchiveTest, ReplacesAReadOnlyFileAndKeepsTheStoredAttributes) {
  const std::wstring source = MakeTree(L"src", {{L"locked.cfg", "version 2"}});
  ASSERT_TRUE(::SetFileAttributesW((source + L"locked.cfg").c_str(), FILE_ATTRIBUTE_READONLY));
  const std::wstring archive_path = SevenZipAdd(L"ro.7z", source);
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());

  // The old file is longer and read-only. The exact match at the next check shows it was replaced
  // and cut to the new length, not overwritten in place.
  const std::wstring destination = MakeTree(L"out", {{L"locked.cfg", "version 1, longer text"}});
  const std::wstring target = destination + L"locked.cfg";
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 0);
  EXPECT_EQ(ReadBytes(target), "version 2");
  // The read-only attribute comes from the archive, not from the file that was there before.
  EXPECT_TRUE(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY);
  // Again, now over the read-only file it wrote itself.
  ASSERT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 0);
  EXPECT_EQ(ReadBytes(target), "version 2");
}

TEST_F(SevenZipArchiveTest, AnItemWithoutANameComesOutAsContent) {
  ASSERT_TRUE(WriteBytes(temp_ / L"stdin.bin", "streamed without a name"));
  const std::wstring archive_path = ArchivePath(L"unnamed.7z");
  // -si makes the tool read the data from standard input, here stdin.bin, and store it as an item
  // without a name.
  ASSERT_EQ(RunSevenZipTool(L"a -t7z -si " + QuotedArgument(archive_path), temp_.path(),
                            temp_ / L"stdin.bin")
                .exit_code,
            0u);
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  const std::wstring destination = temp_ / L"out\\";
  ASSERT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 0);
  // The unnamed item is written as [Content].
  EXPECT_EQ(ListTree(destination), std::vector<std::wstring>{L"[Content]"});
  EXPECT_EQ(ReadBytes(destination + L"[Content]"), "streamed without a name");
}

TEST_F(SevenZipArchiveTest, ACorruptedItemFailsTheExtractionButTheOthersComeOut) {
  const Tree tree = {{L"1.bin", std::string(4000, 'a')},
                     {L"2.bin", SampleBytes(4000, 7)},
                     {L"3.bin", std::string(4000, 'c')}};
  const std::wstring source = MakeTree(L"src", tree);
  // Stored without compression, one block per file: the damage hits one item only.
  const std::wstring archive_path = SevenZipAdd(L"damaged.7z", source, L"-mx0 -ms=off");
  std::string bytes = ReadBytes(archive_path);
  // Stored data appears in the archive byte for byte, so the first 64 bytes of 2.bin locate that
  // item.
  const std::size_t at = bytes.find(tree.at(L"2.bin").substr(0, 64));
  ASSERT_NE(at, std::string::npos);
  // Flipping one byte inside the item changes its data but not its size, so only that item fails
  // its CRC check.
  bytes[at + 2000] ^= 0x5A;
  ASSERT_TRUE(WriteBytes(archive_path, bytes));

  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  const std::wstring destination = temp_ / L"out\\";
  // The call returns 1 but carries on with the items after the damaged one.
  EXPECT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 1);
  EXPECT_EQ(ReadBytes(destination + L"1.bin"), tree.at(L"1.bin"));
  EXPECT_EQ(ReadBytes(destination + L"3.bin"), tree.at(L"3.bin"));
  // The damaged item is left as written.
  const std::string damaged = ReadBytes(destination + L"2.bin");
  EXPECT_EQ(damaged.size(), 4000u);
  EXPECT_NE(damaged, tree.at(L"2.bin"));
  EXPECT_TRUE(::DeleteFileW(archive_path.c_str()));
}

// A file item whose place is taken by a folder cannot be written: the extraction stops
// there and fails, and every file and library object it held is let go.
TEST_F(SevenZipArchiveTest, AnAbortedExtractionFailsAndReleasesEverything) {
  const std::wstring source = MakeTree(L"src", kNestedTree);
  const std::wstring archive_path = SevenZipAdd(L"nested.7z", source);
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  const std::wstring destination = temp_ / L"out\\";
  // A folder at the file's path makes writing bin\\app.exe impossible.
  ASSERT_TRUE(testutil::MakeFolders(destination + L"bin\\app.exe"));

  EXPECT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 1);
  EXPECT_TRUE(::DeleteFileW(archive_path.c_str()));
  for (const std::wstring& entry : ListTree(destination)) {
    // Folders end with a separator and are skipped. Each file that was written must be deletable,
    // which shows the extraction closed it.
    if (entry.back() == L'\\') continue;
    EXPECT_TRUE(::DeleteFileW((destination + entry).c_str())) << entry;
  }
}

TEST_F(SevenZipArchiveTest, AFileThatIsNoArchiveFailsEveryOperation) {
  const std::wstring path = ArchivePath(L"plain.txt");
  ASSERT_TRUE(WriteBytes(path, SampleBytes(5000, 9)));
  // Without a 7z signature, listing, full extraction and named extraction all return 1.
  CSevenZipArchive archive(path.c_str(), testutil::SevenZipDllPath().c_str());
  std::vector<ArchiveListing> listings;
  EXPECT_EQ(archive.ListItems(&listings), 1);
  EXPECT_EQ(archive.ExtractItems((temp_ / L"out").c_str(), nullptr, kAllItems), 1);
  EXPECT_EQ(archive.ExtractNamed((temp_ / L"out").c_str(), {L"plain.txt"}), 1);
  // An archive path that does not exist fails the same way.
  CSevenZipArchive missing(ArchivePath(L"missing.7z").c_str(), testutil::SevenZipDllPath().c_str());
  EXPECT_EQ(missing.ListItems(&listings), 1);
  EXPECT_EQ(missing.ExtractItems((temp_ / L"out").c_str(), nullptr, kAllItems), 1);
  EXPECT_TRUE(::DeleteFileW(path.c_str()));
}

TEST_F(SevenZipArchiveTest, ListsItemsInArchiveOrderWithTheirSizes) {
  const std::wstring source = MakeTree(L"src", kNestedTree);
  const std::wstring archive_path = SevenZipAdd(L"nested.7z", source);
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  std::vector<ArchiveListing> listings(1);  // replaced, not appended to
  ASSERT_EQ(archive.ListItems(&listings), 0);

  // The tool's own listing gives the expected order, so the class must keep archive order.
  const std::vector<std::string> expected = SevenZipListing(archive_path);
  ASSERT_EQ(listings.size(), expected.size());
  for (std::size_t i = 0; i < listings.size(); ++i) {
    const std::wstring path = listings[i].item_path;
    // Narrowing each wchar_t works here only because every name in kNestedTree is ASCII.
    EXPECT_EQ(std::string(path.begin(), path.end()), expected[i]);
    const auto file = kNestedTree.find(path);
    // Folders are not keys of kNestedTree and are expected with size 0.
    const std::uint32_t size = file == kNestedTree.end() ? 0 : file->second.size();
    EXPECT_EQ(listings[i].size, size) << expected[i];
  }
}

TEST_F(SevenZipArchiveTest, ExtractsChosenIndicesInAnyOrder) {
  const std::wstring source = MakeTree(L"src", kNestedTree);
  CSevenZipArchive archive(SevenZipAdd(L"nested.7z", source).c_str(),
                           testutil::SevenZipDllPath().c_str());
  std::vector<ArchiveListing> listings;
  ASSERT_EQ(archive.ListItems(&listings), 0);
  std::vector<std::uint32_t> chosen;
  for (std::uint32_t i = 0; i < listings.size(); ++i) {
    const std::wstring path = listings[i].item_path;
    // Inserting at the front reverses archive order, so the indices reach ExtractItems out of
    // order.
    if (path == L"readme.txt" || path == L"bin\\lang\\en.dll") chosen.insert(chosen.begin(), i);
  }
  ASSERT_EQ(chosen.size(), 2u);
  chosen.push_back(chosen.front());  // a repeat does no harm

  const std::wstring destination = temp_ / L"out\\";
  ASSERT_EQ(archive.ExtractItems(destination.c_str(), chosen.data(), chosen.size()), 0);
  // The parent folders of en.dll are created, while app.exe, which was not chosen, is absent.
  EXPECT_EQ(
      ListTree(destination),
      (std::vector<std::wstring>{L"bin\\", L"bin\\lang\\", L"bin\\lang\\en.dll", L"readme.txt"}));
  ExpectTree(destination, {{L"readme.txt", kNestedTree.at(L"readme.txt")},
                           {L"bin\\lang\\en.dll", kNestedTree.at(L"bin\\lang\\en.dll")}});
}

TEST_F(SevenZipArchiveTest, AnIndexPastTheLastItemFailsButTheOthersComeOut) {
  const Tree tree = {{L"only.txt", "the only item"}};
  CSevenZipArchive archive(SevenZipAdd(L"one.7z", MakeTree(L"src", tree)).c_str(),
                           testutil::SevenZipDllPath().c_str());
  // Only index 0 exists; 1 and 0x7FFFFFFF are past the last item.
  const std::uint32_t indices[] = {0, 1, 0x7FFFFFFF};
  const std::wstring destination = temp_ / L"out\\";
  // The out-of-range indices make the call return 1, yet only.txt is still written.
  EXPECT_EQ(archive.ExtractItems(destination.c_str(), indices, 3), 1);
  EXPECT_EQ(ListTree(destination), std::vector<std::wstring>{L"only.txt"});
  ExpectTree(destination, tree);
}

TEST_F(SevenZipArchiveTest, ExtractsNamedItemsExactlyAndNothingWithoutAMatch) {
  const std::wstring source = MakeTree(L"src", kNestedTree);
  CSevenZipArchive archive(SevenZipAdd(L"nested.7z", source).c_str(),
                           testutil::SevenZipDllPath().c_str());
  const std::wstring destination = temp_ / L"out\\";
  // Names must match exactly. README.TXT differs in case from readme.txt and is skipped, so only
  // bin\\app.exe and its folder appear.
  ASSERT_EQ(archive.ExtractNamed(destination.c_str(), {L"bin\\app.exe", L"README.TXT"}), 0);
  EXPECT_EQ(ListTree(destination), (std::vector<std::wstring>{L"bin\\", L"bin\\app.exe"}));
  EXPECT_EQ(ReadBytes(destination + L"bin\\app.exe"), kNestedTree.at(L"bin\\app.exe"));

  const std::wstring nothing = temp_ / L"nothing\\";
  // A name without its extension, a leading part of a name and an absent name all fail to match.
  // With no match the call still returns 0 and writes nothing.
  EXPECT_EQ(archive.ExtractNamed(nothing.c_str(), {L"bin\\app", L"readme", L"missing.txt"}), 0);
  EXPECT_TRUE(ListTree(nothing).empty());
}

TEST_F(SevenZipArchiveTest, WritesAnArchiveThat7zExeAcceptsAndThatReadsBack) {
  const Tree tree = {{L"one.txt", "first"}, {L"two.bin", SampleBytes(50000, 4)}};
  const std::wstring source = MakeTree(L"src", tree);
  // The attribute is set so the test can check at the end that it is stored and restored.
  ASSERT_TRUE(::SetFileAttributesW((source + L"one.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  const std::wstring archive_path = ArchivePath(L"written.7z");
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  // A last argument of 0 only queues the item. A last argument of 1, as in the next call, writes
  // the archive with everything queued.
  ASSERT_EQ(archive.AddItem((source + L"one.txt").c_str(), L"one.txt", 0), 0);
  EXPECT_FALSE(PathExists(archive_path));  // queued only
  // The item name may differ from the source name, and a folder in it becomes a folder in the
  // archive.
  ASSERT_EQ(archive.AddItem((source + L"two.bin").c_str(), L"data\\two.bin", 1), 0);

  // The archive the class wrote must pass the tool's own test.
  EXPECT_EQ(SevenZipTest(archive_path), 0u);
  std::vector<std::string> listed = SevenZipListing(archive_path);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"data\\two.bin", "one.txt"}));

  const std::wstring destination = temp_ / L"out\\";
  // The same object can extract the archive it has just written.
  ASSERT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 0);
  ExpectTree(destination, {{L"one.txt", "first"}, {L"data\\two.bin", tree.at(L"two.bin")}});
  EXPECT_TRUE(::GetFileAttributesW((destination + L"one.txt").c_str()) & FILE_ATTRIBUTE_READONLY);

  // The queue is kept: the next commit writes every item again, with the new one.
  ASSERT_TRUE(WriteBytes(source + L"three.txt", "third"));
  ASSERT_EQ(archive.AddItem((source + L"three.txt").c_str(), L"three.txt", 1), 0);
  listed = SevenZipListing(archive_path);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"data\\two.bin", "one.txt", "three.txt"}));
  EXPECT_TRUE(::DeleteFileW(archive_path.c_str()));
}

TEST_F(SevenZipArchiveTest, ACommitWhoseSourceVanishedFailsAndLeavesItOut) {
  const std::wstring source = MakeTree(L"src", {{L"a.txt", "a"}, {L"b.txt", "b"}, {L"c.txt", "c"}});
  const std::wstring archive_path = ArchivePath(L"partial.7z");
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  ASSERT_EQ(archive.AddItem((source + L"a.txt").c_str(), L"a.txt", 0), 0);
  ASSERT_EQ(archive.AddItem((source + L"b.txt").c_str(), L"b.txt", 0), 0);
  // b.txt is queued but removed before the commit.
  ASSERT_TRUE(::DeleteFileW((source + L"b.txt").c_str()));
  // The commit returns 1 but still writes the archive, holding a.txt and c.txt only.
  EXPECT_EQ(archive.AddItem((source + L"c.txt").c_str(), L"c.txt", 1), 1);

  EXPECT_EQ(SevenZipTest(archive_path), 0u);
  std::vector<std::string> listed = SevenZipListing(archive_path);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"a.txt", "c.txt"}));
  // The failed commit let go of the archive it wrote and of every source it read.
  EXPECT_TRUE(::DeleteFileW(archive_path.c_str()));
  EXPECT_TRUE(::DeleteFileW((source + L"a.txt").c_str()));
  EXPECT_TRUE(::DeleteFileW((source + L"c.txt").c_str()));
}

TEST_F(SevenZipArchiveTest, AFolderOrMissingSourceIsRefusedAndNotQueued) {
  const std::wstring source = MakeTree(L"src", {{L"sub\\x.txt", "x"}, {L"ok.txt", "ok"}});
  const std::wstring archive_path = ArchivePath(L"refused.7z");
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  // A folder is refused whether it is queued or committed, and no archive is written.
  EXPECT_EQ(archive.AddItem((source + L"sub").c_str(), L"sub", 0), 1);
  EXPECT_EQ(archive.AddItem((source + L"sub").c_str(), L"sub", 1), 1);
  EXPECT_FALSE(PathExists(archive_path));
  // A missing source is refused and not queued, so the following commit holds ok.txt alone.
  EXPECT_EQ(archive.AddItem((source + L"none.txt").c_str(), L"none.txt", 0), 1);
  ASSERT_EQ(archive.AddItem((source + L"ok.txt").c_str(), L"ok.txt", 1), 0);
  EXPECT_EQ(SevenZipListing(archive_path), std::vector<std::string>{"ok.txt"});
}

TEST_F(SevenZipArchiveTest, EncryptsWhatItWritesWhenGivenAPassword) {
  const std::wstring source = MakeTree(L"src", {{L"secret.txt", SampleBytes(9000, 5)}});
  struct Case {
    bool encrypt_headers;
    DWORD list_without_password;  // 7z.exe exit code: 2 is a fatal error
  };
  // Without the password, only encrypted headers make the listing fail.
  for (const Case& c : {Case{false, 0}, Case{true, 2}}) {
    SCOPED_TRACE(c.encrypt_headers ? "encrypted headers" : "plain headers");
    const std::wstring archive_path = ArchivePath(L"encrypted.7z");
    CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
    // The password applies to what the next commit writes.
    archive.SetWritePassword(kPayloadPassword, c.encrypt_headers);
    ASSERT_EQ(archive.AddItem((source + L"secret.txt").c_str(), L"secret.txt", 1), 0);

    EXPECT_EQ(SevenZipTest(archive_path, L"-p274QX"), 0u);
    // A wrong password makes the tool's test report a fatal error.
    EXPECT_EQ(SevenZipTest(archive_path, L"-pwrong"), 2u);
    EXPECT_EQ(RunSevenZipTool(L"l -p " + QuotedArgument(archive_path), temp_.path()).exit_code,
              c.list_without_password);
    const std::wstring destination = temp_ / L"out\\";
    // The class reads back its own encrypted archive, as it does with archives made by the tool
    // with the payload password.
    ASSERT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 0);
    EXPECT_EQ(ReadBytes(destination + L"secret.txt"), ReadBytes(source + L"secret.txt"));
    testutil::DeleteTree(destination);
    ASSERT_TRUE(::DeleteFileW(archive_path.c_str()));
  }
}

TEST_F(SevenZipArchiveTest, FindsTheSignatureWithinTheSearchLimitOnly) {
  const std::wstring source = MakeTree(L"src", {{L"inner.txt", "behind a stub"}});
  const std::string archive_bytes = ReadBytes(SevenZipAdd(L"inner.7z", source));
  struct Case {
    std::size_t leading;
    int result;
  };
  // The limit is the last offset searched: a signature may start right there.
  for (const Case& c :
       {Case{1000, 0}, Case{kMaxSignatureSearch, 0}, Case{kMaxSignatureSearch + 1, 1}}) {
    SCOPED_TRACE(c.leading);
    const std::wstring path = ArchivePath(L"stubbed.bin");
    // The zero bytes put the signature at offset `leading`. It is found at 1000 and at
    // kMaxSignatureSearch, but not one byte further.
    ASSERT_TRUE(WriteBytes(path, std::string(c.leading, '\0') + archive_bytes));
    CSevenZipArchive archive(path.c_str(), testutil::SevenZipDllPath().c_str());
    std::vector<ArchiveListing> listings;
    EXPECT_EQ(archive.ListItems(&listings), c.result);
    const std::wstring destination = temp_ / L"out\\";
    // Extraction uses the same search, so it succeeds or fails together with the listing.
    EXPECT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), c.result);
    if (c.result == 0) {
      EXPECT_EQ(ReadBytes(destination + L"inner.txt"), "behind a stub");
    }
    testutil::DeleteTree(destination);
  }
}

TEST_F(SevenZipArchiveTest, HostileItemPathsNeverLeaveTheDestination) {
  ASSERT_TRUE(WriteBytes(temp_ / L"payload.txt", "payload"));
  const std::wstring deep = temp_ / L"deep\\";
  ASSERT_TRUE(testutil::MakeFolders(deep));
  const std::wstring destination = deep + L"dest\\";
  // Each name tries another way out of the folder: parent steps, an absolute path into temp_, a
  // rooted path, forward slashes, a stream name, and a segment made only of dots.
  const std::vector<std::wstring> hostile = {
      L"..\\evil1.txt", L"sub\\..\\..\\evil2.txt", temp_ / L"evil3.txt",  L"\\rooted.txt",
      L"../evil4.txt",  L"ok.txt:hidden",          L"sub\\...\\evil5.txt"};
  const std::wstring archive_path = ArchivePath(L"hostile.7z");
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  for (const std::wstring& item : hostile) {
    // AddItem stores these names as given, so the test can write them into an archive.
    ASSERT_EQ(archive.AddItem((temp_ / L"payload.txt").c_str(), item.c_str(), 0), 0);
  }
  ASSERT_EQ(archive.AddItem((temp_ / L"payload.txt").c_str(), L"ok.txt", 0), 0);
  ASSERT_EQ(archive.AddItem((temp_ / L"payload.txt").c_str(), L"sub\\fine.txt", 1), 0);
  // The paths reach the reader as they were written.
  std::vector<ArchiveListing> listings;
  ASSERT_EQ(archive.ListItems(&listings), 0);
  ASSERT_EQ(listings.size(), hostile.size() + 2);

  EXPECT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 1);
  EXPECT_EQ(ListTree(destination),
            (std::vector<std::wstring>{L"ok.txt", L"sub\\", L"sub\\fine.txt"}));
  // Listing `deep` shows nothing landed one level up, where ..\\evil1.txt would have gone.
  EXPECT_EQ(ListTree(deep), (std::vector<std::wstring>{L"dest\\", L"dest\\ok.txt", L"dest\\sub\\",
                                                       L"dest\\sub\\fine.txt"}));
  EXPECT_FALSE(PathExists(temp_ / L"evil3.txt"));
  EXPECT_FALSE(PathExists(temp_ / L"evil4.txt"));
}

// A path that does not fit the installer's 260-character buffers is refused whole: cut,
// it would name another file.
TEST_F(SevenZipArchiveTest, PathsTooLongForTheBuffersAreRefusedNotCut) {
  ASSERT_TRUE(WriteBytes(temp_ / L"payload.txt", "payload"));
  // Cut to 259 characters, this would be a file in a folder "aaa...".
  const std::wstring long_archive =
      temp_ / (std::wstring(200, L'a') + L"\\" + std::wstring(120, L'b') + L".7z");
  ASSERT_GE(long_archive.size(), static_cast<size_t>(kMaxPathChars));
  const std::wstring dll = testutil::SevenZipDllPath();
  // LoadSevenZipLibrary already returns true for any path once the suite has loaded the library,
  // so this case fails on the length of the library path.
  const std::wstring long_dll = dll + std::wstring(kMaxPathChars, L'x');
  const std::wstring short_archive = ArchivePath(L"short.7z");
  struct Case {
    const wchar_t* archive;
    const wchar_t* library;
  };
  for (const Case& c :
       {Case{long_archive.c_str(), dll.c_str()}, Case{short_archive.c_str(), long_dll.c_str()}}) {
    CSevenZipArchive archive(c.archive, c.library);
    // Committing, listing and both kinds of extraction all fail for both cases.
    EXPECT_EQ(archive.AddItem((temp_ / L"payload.txt").c_str(), L"item.txt", 1), 1);
    std::vector<ArchiveListing> listings;
    EXPECT_EQ(archive.ListItems(&listings), 1);
    EXPECT_EQ(archive.ExtractItems((temp_ / L"out\\").c_str(), nullptr, kAllItems), 1);
    EXPECT_EQ(archive.ExtractNamed((temp_ / L"out\\").c_str(), {L"item.txt"}), 1);
  }
  // Nothing is created at all, not even the out folder or the parent folder of the long archive.
  EXPECT_EQ(ListTree(temp_.path()), std::vector<std::wstring>{L"payload.txt"});
}

// An item whose place on disk would pass the buffers is skipped and fails the extraction;
// a listing cannot hold its path and fails; a named extraction still finds the others.
TEST_F(SevenZipArchiveTest, ItemPathsTooLongForTheBuffersAreRefused) {
  ASSERT_TRUE(WriteBytes(temp_ / L"payload.txt", "payload"));
  // At 301 characters, this name is longer than a 260-character buffer even before the destination
  // is added in front.
  const std::wstring long_item = std::wstring(150, L'c') + L"\\" + std::wstring(150, L'd');
  const std::wstring archive_path = ArchivePath(L"long.7z");
  CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  // Writing the long name into the archive succeeds; only reading it back is refused.
  ASSERT_EQ(archive.AddItem((temp_ / L"payload.txt").c_str(), long_item.c_str(), 0), 0);
  ASSERT_EQ(archive.AddItem((temp_ / L"payload.txt").c_str(), L"short.txt", 1), 0);

  std::vector<ArchiveListing> listings;
  // The listing fails as a whole and returns no items, not even the ones whose paths would fit.
  EXPECT_EQ(archive.ListItems(&listings), 1);
  EXPECT_TRUE(listings.empty());

  const std::wstring destination = temp_ / L"out\\";
  // The long item is skipped and makes the call return 1, while short.txt is still written.
  EXPECT_EQ(archive.ExtractItems(destination.c_str(), nullptr, kAllItems), 1);
  EXPECT_EQ(ListTree(destination), std::vector<std::wstring>{L"short.txt"});
  const std::wstring named = temp_ / L"named\\";
  // Naming only short.txt, the extraction leaves the long item alone and returns 0.
  EXPECT_EQ(archive.ExtractNamed(named.c_str(), {L"short.txt"}), 0);
  EXPECT_EQ(ListTree(named), std::vector<std::wstring>{L"short.txt"});
}

}  // namespace
}  // namespace setup
