// SetupPack.exe driven as a process, the way the build and the end-to-end suites use it.

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "payload/catalog/uninstall_catalog.h"
#include "payload/combined/tests/combined_test_support.h"
#include "payload/resources/image_resource.h"
#include "payload/resources/payload_extract.h"
#include "payload/resources/tests/payload_image_test.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

using testutil::ProcessResult;
using testutil::ProgramFolder;
using testutil::QuotedArgument;
using testutil::ReadBytes;
using testutil::ReadTree;
using testutil::SampleBytes;
using testutil::TempFolder;
using testutil::Tree;

// Pack runs SetupPack.exe from the program folder with the temporary folder as the current folder,
// so relative operands resolve there.
class SetupPackTest : public testutil::PayloadImageTest {
 protected:
  ProcessResult Pack(const std::wstring& arguments) {
    return testutil::RunProcess(
        QuotedArgument(ProgramFolder() + L"SetupPack.exe") + L" " + arguments, temp_.path());
  }
};

// Three files, one of them empty and one in a subfolder, shared by the round-trip and error tests.
const Tree& SampleTree() {
  static const Tree tree = {
      {L"top.txt", "top"}, {L"empty.bin", ""}, {L"dir\\data.bin", SampleBytes(20000, 3)}};
  return tree;
}

TEST_F(SetupPackTest, CombineExtractAndListRoundTripWithBothMethods) {
  MakeFolder(L"src", SampleTree());
  // Both methods go through the same combine, extract and list round trip; SCOPED_TRACE tags any
  // failure with its method.
  for (const wchar_t* method : {L"1", L"2"}) {
    SCOPED_TRACE(method);
    const std::wstring file = std::wstring(L"packed") + method + L".cbf";
    const std::wstring out = std::wstring(L"out") + method;
    // Relative paths are taken from the current folder.
    ProcessResult result = Pack(L"combine --method " + std::wstring(method) + L" src " + file);
    ASSERT_EQ(result.exit_code, 0u) << result.output;
    result = Pack(L"extract --method " + std::wstring(method) + L" " + file + L" " + out);
    ASSERT_EQ(result.exit_code, 0u) << result.output;
    EXPECT_NE(result.output.find("restored 3 files"), std::string::npos) << result.output;
    EXPECT_EQ(ReadTree(temp_ / (out + L"\\")), SampleTree());

    // The options come after FILE here and parse the same, since ParseCommandLine accepts any
    // order.
    result = Pack(L"list " + file + L" --method " + method);
    ASSERT_EQ(result.exit_code, 0u) << result.output;
    // One packed payload and three entries with no extra bytes; "20000" is the size of
    // dir\data.bin.
    EXPECT_NE(result.output.find("packed 1  entries 3  extra 0"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("dir\\data.bin"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("20000"), std::string::npos) << result.output;
  }
}

TEST_F(SetupPackTest, BadInputGivesAMessageAndANonZeroExitCode) {
  MakeFolder(L"src", SampleTree());
  // good.cbf is packed with method 1, so reading it with method 2 must fail to decompress.
  ASSERT_EQ(Pack(L"combine --method 1 src good.cbf").exit_code, 0u);
  testutil::WriteBytes(temp_ / L"junk.cbf", "not a combined file");
  // Exit code 2 marks a wrong command line and 1 a failed operation; message is a substring the
  // output must contain.
  const struct {
    const wchar_t* arguments;
    DWORD exit_code;
    const char* message;
  } cases[] = {
      {L"", 2, "Usage"},
      {L"frobnicate", 2, "unknown command"},
      {L"combine src out.cbf", 2, "--method"},
      {L"combine --method 3 src out.cbf", 2, "--method"},
      {L"combine --method 1 src", 2, "expects FOLDER FILE"},
      {L"combine --method 1 --method 2 src out.cbf", 2, "twice"},
      {L"combine --method 1 missing out.cbf", 1, "no such folder"},
      {L"extract --method 1 missing.cbf out", 1, "no such file"},
      {L"extract --method 1 junk.cbf out", 1, "not a combined file"},
      {L"extract --method 2 good.cbf out", 1, "does not decompress"},
      {L"list --method 2 good.cbf", 1, "does not decompress"},
      {L"image --ui src src", 2, "--client"},
      {L"image --ui src --client src --pasword img.exe", 2, "unknown option --pasword"},
      {L"catalog missing", 1, "no such file"},
  };
  for (const auto& c : cases) {
    const ProcessResult result = Pack(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                << result.output;
  }
  // The failed commands must not leave behind the file or folder they were pointed at.
  EXPECT_FALSE(testutil::PathExists(temp_ / L"missing.cbf"));
  EXPECT_FALSE(testutil::PathExists(temp_ / L"out"));
}

TEST_F(SetupPackTest, ImageCarriesBothPayloadsAndThePasswordProtectsTheArchive) {
  const Tree ui = {{L"7z.dll", SampleBytes(4000, 1)}, {L"Parvel.dll", "engine"}};
  const Tree client = {{L"Lumeno.exe", SampleBytes(30000, 2)}, {L"res\\a.txt", "a"}};
  MakeFolder(L"ui", ui);
  MakeFolder(L"client", client);
  const std::wstring image = CopyImage(L"payload_test_image");
  // With --password the "ARCHIVER" payload is encrypted, yet the installer's own restore path must
  // still give both trees back.
  const ProcessResult result =
      Pack(L"image --ui ui --client client --password " + QuotedArgument(image));
  ASSERT_EQ(result.exit_code, 0u) << result.output;

  const std::wstring restored_ui = MakeFolder(L"restored-ui", {});
  ASSERT_EQ(ExtractEngineResource(Paths(restored_ui, image)), 1);
  EXPECT_EQ(ReadTree(restored_ui), ui);
  const std::wstring staging = MakeFolder(L"staging", {});
  ASSERT_EQ(ExtractArchivePayload(Paths(staging, image)), 1);
  EXPECT_EQ(ReadTree(staging), client);

  // The payload archive inside "ARCHIVER": the real 7z.exe opens it only with the
  // installer's password, and cannot even list it without.
  const std::wstring archiver = temp_ / L"archiver.cbf";
  ASSERT_EQ(ReadImageResource(image.c_str(), kArchiverResourceType, kArchiverResourceId,
                              archiver.c_str()),
            1);
  const std::string bytes = ReadBytes(archiver);
  const std::wstring payload = temp_ / L"payload.7z";
  // Cuts 34 bytes of head and 22 bytes of tail (56 in all) off the combined file to leave the bare
  // 7z archive. This matches the 34 + payload + 22 layout the huge-container test builds.
  ASSERT_TRUE(testutil::WriteBytes(payload, bytes.substr(34, bytes.size() - 56)));
  // Listing, testing and extracting with a wrong password must all fail, and extraction must not
  // create its output folder.
  for (const wchar_t* wrong : {L"l -pwrong ", L"t -pwrong ", L"x -pwrong -owrong "}) {
    EXPECT_NE(testutil::RunSevenZipTool(wrong + QuotedArgument(payload), temp_.path()).exit_code,
              0u)
        << wrong;
  }
  EXPECT_FALSE(testutil::PathExists(temp_ / L"wrong\\"));
  const ProcessResult right =
      testutil::RunSevenZipTool(L"t -p274QX " + QuotedArgument(payload), temp_.path());
  EXPECT_EQ(right.exit_code, 0u) << right.output;
}

TEST_F(SetupPackTest, ImagesLackingAResourceAreRefusedUnchanged) {
  MakeFolder(L"ui", {{L"a", "a"}});
  MakeFolder(L"client", {{L"b", "b"}});
  // Each image lacks one placeholder. The command must stop with "lacks the" and leave every byte
  // as it was.
  for (const wchar_t* name : {L"payload_test_image_no_engine", L"payload_test_image_no_storage"}) {
    const std::wstring image = CopyImage(name);
    const std::string before = ReadBytes(image);
    const ProcessResult result = Pack(L"image --ui ui --client client " + QuotedArgument(image));
    EXPECT_EQ(result.exit_code, 1u) << result.output;
    EXPECT_NE(result.output.find("lacks the"), std::string::npos) << result.output;
    EXPECT_EQ(ReadBytes(image), before);
  }
}

TEST_F(SetupPackTest, AFolderThatDoesNotPackWholeLeavesTheImageUnchanged) {
  MakeFolder(L"ui", {{L"a", "a"}});
  const std::wstring client = MakeFolder(L"client", {{L"b", "b"}, {L"locked.bin", "locked"}});
  // Share mode 0 holds the file open exclusively, so SetupPack cannot read locked.bin and packing
  // the client fails after the image was copied to the work file.
  win::ScopedHandle lock(::CreateFileW((client + L"locked.bin").c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(lock.valid());
  const std::wstring image = CopyImage(L"payload_test_image");
  const std::string before = ReadBytes(image);
  const ProcessResult result = Pack(L"image --ui ui --client client " + QuotedArgument(image));
  EXPECT_EQ(result.exit_code, 1u) << result.output;
  EXPECT_NE(result.output.find("is unchanged"), std::string::npos) << result.output;
  // The image is byte-for-byte unchanged because the failure happened in the work copy.
  EXPECT_EQ(ReadBytes(image), before);
}

TEST_F(SetupPackTest, UninstallerImageCarriesTheCatalogThatCatalogPrints) {
  MakeFolder(L"installed", {{L"Lumeno.exe", "client"}, {L"sub\\x.dat", "x"}});
  const std::wstring image = CopyImage(L"payload_test_image");
  ProcessResult result = Pack(L"uninstaller --installed installed " + QuotedArgument(image));
  ASSERT_EQ(result.exit_code, 0u) << result.output;

  const std::wstring work = MakeFolder(L"work", {});
  // The uninstaller's "ARCHIVER" restores exactly one file, the catalog, whose two records are the
  // two installed files.
  ASSERT_EQ(ExtractCatalogPayload(Paths(work, image)), 1);
  EXPECT_EQ(testutil::ListTree(work), std::vector<std::wstring>{kUninstallCatalogName});
  result = Pack(L"catalog " + QuotedArgument(work + kUninstallCatalogName));
  ASSERT_EQ(result.exit_code, 0u) << result.output;
  EXPECT_NE(result.output.find("2 records"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("sub\\x.dat"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Lumeno.exe"), std::string::npos) << result.output;
}

// Names come from the file: control characters in them are shown escaped, so a name
// cannot clear the terminal, move the cursor or forge a line of output.
TEST_F(SetupPackTest, ListAndCatalogEscapeControlCharactersInNames) {
  testutil::CraftedEntry entry;
  // The name holds ESC, CR, LF and U+202E; each must appear as <U+XXXX> and never raw.
  entry.name = L"clear\x1b[2J\r\nforged 0 0 0 line\x202e.txt";
  entry.blob = "x";
  ASSERT_TRUE(testutil::WriteBytes(temp_ / L"odd.cbf", testutil::CraftZlibCombined({entry}, 1)));
  ProcessResult result = Pack(L"list --method 1 odd.cbf");
  EXPECT_EQ(result.exit_code, 0u) << result.output;
  EXPECT_NE(result.output.find("clear<U+001B>[2J<U+000D><U+000A>forged 0 0 0 line<U+202E>.txt"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(result.output.find('\r'), std::string::npos);

  CatalogRecord record = {};
  // One raw CatalogRecord written out as a catalog file, its path carrying ESC, BEL and LF.
  std::wcscpy(record.path, L"gone\x1b]0;title\x07\nforged.txt");
  ASSERT_TRUE(testutil::WriteBytes(
      temp_ / L"odd.catalog", std::string(reinterpret_cast<const char*>(&record), sizeof(record))));
  result = Pack(L"catalog odd.catalog");
  EXPECT_EQ(result.exit_code, 0u) << result.output;
  EXPECT_NE(result.output.find("gone<U+001B>]0;title<U+0007><U+000A>forged.txt"), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find('\x07'), std::string::npos);
}

// list checks a file the way extract does before it writes anything, and says when
// extract would refuse it or skip entries.
TEST_F(SetupPackTest, ListSaysWhatExtractWouldRefuseOrSkip) {
  testutil::CraftedEntry first;
  first.name = L"first.txt";
  first.blob = "first";
  testutil::CraftedEntry second = first;
  second.name = L"second.txt";
  testutil::CraftedEntry escaping = first;
  escaping.name = L"..\\outside.txt";
  // count.cbf is crafted so its records and data disagree; escaping.cbf holds a name that leaves
  // the folder.
  ASSERT_TRUE(
      testutil::WriteBytes(temp_ / L"count.cbf", testutil::CraftZlibCombined({first, second}, 1)));
  ASSERT_TRUE(testutil::WriteBytes(temp_ / L"escaping.cbf",
                                   testutil::CraftZlibCombined({first, escaping}, 2)));
  const struct {
    const wchar_t* arguments;
    const char* message;
  } cases[] = {
      {L"list --method 1 count.cbf", "disagree"},
      {L"extract --method 1 count.cbf out", "nothing restored"},
      {L"list --method 1 escaping.cbf", "1 entries would not be restored"},
  };
  for (const auto& c : cases) {
    const ProcessResult result = Pack(c.arguments);
    // All three cases exit with 1, including the listing that only reports a skipped name.
    EXPECT_EQ(result.exit_code, 1u) << c.arguments << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                << result.output;
  }
  EXPECT_FALSE(testutil::PathExists(temp_ / L"out"));
}

// A stored payload of 1.5 GiB and a tree of 5 GiB (sparse files) are refused with a
// message, never by the process running out of memory, and leave no work file behind.
TEST_F(SetupPackTest, HugeContainersFailWithAMessage) {
  // A sparse file with real head and tail markers around 1.5 GiB (1536 << 20 bytes) of payload. It
  // passes the marker check, so the refusal must come later.
  ASSERT_TRUE(testutil::WriteSparseFile(temp_ / L"huge.cbf", 34 + (1536ull << 20) + 22,
                                        testutil::CombinedHead(1), testutil::CombinedTail()));
  for (const wchar_t* arguments :
       {L"list --method 1 huge.cbf", L"list --method 2 huge.cbf",
        L"extract --method 1 huge.cbf out", L"extract --method 2 huge.cbf out"}) {
    const ProcessResult result = Pack(arguments);
    // Any refusal will do, as long as it comes as a SetupPack message with exit code 1.
    EXPECT_EQ(result.exit_code, 1u) << arguments << "\n" << result.output;
    EXPECT_NE(result.output.find("SetupPack"), std::string::npos) << arguments;
  }
  EXPECT_FALSE(testutil::PathExists(temp_ / L"out"));

  // A tree past the format's 32-bit sizes is refused before anything is copied.
  const std::wstring big = MakeFolder(L"big", {});
  for (const wchar_t* name : {L"big1.bin", L"big2.bin"}) {
    // Two sparse files of 2560 MiB each make 5 GiB, more than a 32-bit size can hold.
    ASSERT_TRUE(testutil::WriteSparseFile(big + name, 2560ull << 20, "x", "y"));
  }
  const ProcessResult packed = Pack(L"combine --method 1 big big.cbf");
  EXPECT_EQ(packed.exit_code, 1u) << packed.output;
  EXPECT_NE(packed.output.find("4 GiB"), std::string::npos) << packed.output;
  EXPECT_FALSE(testutil::PathExists(temp_ / L"big.cbf"));
  // The refused combine must leave no work file in the work folder.
  EXPECT_EQ(testutil::WorkFolderEntries(), std::vector<std::wstring>());
}

}  // namespace
}  // namespace setup
