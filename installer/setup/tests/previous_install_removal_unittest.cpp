/*
 * Tests RemovePreviousInstallation, which clears an earlier installation folder either from the
 * file catalog packed into an Uninst.exe beside the program or, with no such uninstaller, by
 * emptying the folder. The fixture copies 7z.dll to the path the setup code restores catalogs
 * with, builds catalogs either from a written tree through PackUninstallCatalog or from raw
 * CatalogRecord bytes packed with PackArchivePayload, and deletes the uninstaller after each test.
 * A RecordingSink logs every file the removal reports, with its size, the reported total and
 * whether a watched path still stood at that moment, so tests check both what remains and the
 * order of deletion.
 */
#include "setup/previous_install_removal.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload/catalog/uninstall_catalog.h"
#include "payload/catalog/uninstaller_image.h"
#include "payload/combined/tests/combined_test_support.h"
#include "payload/resources/payload_pack.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "setup/setup_paths.h"
#include "testutil/folder_link.h"

namespace setup {
namespace {

using testutil::ListTree;
using testutil::PathExists;
using testutil::ProgramFolder;
using testutil::ReadTree;
using testutil::TempFolder;
using testutil::Tree;
using testutil::WriteBytes;
using testutil::WriteTree;

// One OnFileFree report; uninstaller_present is whether the sink's watched path still existed when
// the report came.
struct FreedFile {
  std::wstring path;
  std::uint64_t size;
  std::uint64_t total;
  bool uninstaller_present;
};

class RecordingSink : public IFileFreeEventNotify {
 public:
  explicit RecordingSink(std::wstring watched) : watched_(std::move(watched)) {}
  // The watched path is checked at each report, so a test can see whether a file was still in
  // place while others were being reported.
  void OnFileFree(const wchar_t* path, std::uint64_t size, std::uint64_t total) override {
    files.push_back({path, size, total, PathExists(watched_)});
  }
  std::vector<FreedFile> files;

 private:
  std::wstring watched_;
};

class RemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalog is restored with the 7z.dll of the user-interface folder.
    wchar_t seven_zip[kMaxPathChars];
    // GetSevenZipPath must answer 1; the copy may replace an earlier one.
    ASSERT_EQ(1, CSetupPaths::Instance().GetSevenZipPath(seven_zip, kMaxPathChars));
    ASSERT_TRUE(::CopyFileW((ProgramFolder() + L"7z.dll").c_str(), seven_zip, FALSE));
    // Ends with a backslash, so file names are appended directly.
    previous_ = temp_ / L"previous\\";
  }
  // Without this, a catalog placed by one test would still sit beside the program when a later
  // test expects none.
  void TearDown() override { ::DeleteFileW(Uninstaller().c_str()); }

  static std::wstring Uninstaller() { return ProgramFolder() + L"Uninst.exe"; }

  static PayloadPaths Paths(const std::wstring& folder) {
    PayloadPaths paths;
    EXPECT_TRUE(MakePayloadPaths(folder.c_str(), Uninstaller().c_str(),
                                 testutil::SevenZipDllPath().c_str(), nullptr, &paths));
    return paths;
  }

  // "Uninst.exe" beside the program, carrying the catalog of `listed`.
  void PlaceUninstallerListing(const Tree& listed) {
    // The catalog is built from a separate folder yet governs previous_, so its records name paths
    // relative to the folder it was made from.
    ASSERT_TRUE(::CopyFileW((ProgramFolder() + L"payload_test_image.exe").c_str(),
                            Uninstaller().c_str(), FALSE));
    const std::wstring folder = temp_ / L"listed\\";
    WriteTree(folder, listed);
    ASSERT_EQ(1, PackUninstallCatalog(Paths(folder)));
  }

  // "Uninst.exe" beside the program, carrying a catalog with exactly these paths.
  void PlaceUninstallerWithRecords(const std::vector<std::wstring>& paths) {
    ASSERT_TRUE(::CopyFileW((ProgramFolder() + L"payload_test_image.exe").c_str(),
                            Uninstaller().c_str(), FALSE));
    std::string bytes;
    for (const std::wstring& path : paths) {
      // Zero-filled, so a path shorter than the field stays terminated; every record claims 7
      // bytes, which makes 7 the total when one record survives the checks.
      CatalogRecord record = {};
      std::wmemcpy(record.path, path.c_str(), path.size());
      record.findData.nFileSizeLow = 7;
      bytes.append(reinterpret_cast<const char*>(&record), sizeof(record));
    }
    const std::wstring folder = temp_ / L"crafted\\";
    ASSERT_TRUE(testutil::MakeFolders(folder));
    ASSERT_TRUE(WriteBytes(folder + kUninstallCatalogName, bytes));
    // The crafted catalog file is packed as the uninstaller's archive payload instead of being
    // listed from a tree, so hostile paths reach it unchanged.
    ASSERT_EQ(1, PackArchivePayload(Paths(folder)));
  }

  int Remove(RecordingSink* sink) {
    // The length is the character count, trailing backslash included.
    return RemovePreviousInstallation(previous_.c_str(), static_cast<int>(previous_.size()), sink);
  }

  TempFolder temp_;
  std::wstring previous_;
};

TEST_F(RemovalTest, CatalogRemovesListedFilesAndTheFoldersHoldingThem) {
  PlaceUninstallerListing(
      {{L"Lumeno.exe", "client"}, {L"sub\\a.dat", "aaaa"}, {L"deep\\inner\\x.dat", "xx"}});
  WriteTree(previous_, {{L"Lumeno.exe", "client"},
                        {L"sub\\a.dat", "aaaa"},
                        {L"sub\\unlisted.dat", "u"},
                        {L"top_unlisted.dat", "t"},
                        {L"deep\\inner\\x.dat", "xx"},
                        {L"deep\\outer.dat", "o"}});
  RecordingSink sink(previous_ + L"top_unlisted.dat");
  EXPECT_EQ(1, Remove(&sink));

  EXPECT_EQ((Tree{{L"deep\\outer.dat", "o"}, {L"top_unlisted.dat", "t"}}), ReadTree(previous_));
  EXPECT_FALSE(PathExists(previous_ + L"sub"));
  EXPECT_FALSE(PathExists(previous_ + L"deep\\inner"));
  ASSERT_EQ(3u, sink.files.size());
  for (const FreedFile& file : sink.files) EXPECT_EQ(12u, file.total) << file.path;
}

TEST_F(RemovalTest, HostileCatalogRecordsAreSkipped) {
  const std::wstring outside = temp_ / L"outside.dat";
  // Empty, parent-relative, absolute, rooted, nested-escape and drive-relative records are
  // skipped; only ok.dat is removed and reported, and its 7 bytes are the whole total, so skipped
  // records add nothing.
  PlaceUninstallerWithRecords({L"", L"..\\outside.dat", outside, L"\\outside.dat",
                               L"sub\\..\\..\\outside.dat", L"C:outside.dat", L"ok.dat"});
  WriteTree(temp_.path(), {{L"outside.dat", "keep"}, {L"sibling\\s.dat", "keep"}});
  WriteTree(previous_, {{L"ok.dat", "gone"}, {L"stay.dat", "stays"}});
  RecordingSink sink(outside);
  EXPECT_EQ(1, Remove(&sink));

  EXPECT_EQ((Tree{{L"stay.dat", "stays"}}), ReadTree(previous_));
  EXPECT_TRUE(PathExists(outside));
  EXPECT_TRUE(PathExists(temp_ / L"sibling\\s.dat"));
  ASSERT_EQ(1u, sink.files.size());
  EXPECT_EQ(previous_ + L"ok.dat", sink.files[0].path);
  EXPECT_EQ(7u, sink.files[0].total);
}

TEST_F(RemovalTest, WithoutCatalogTheFolderIsEmptiedAndTheUninstallerGoesLast) {
  WriteTree(previous_, {{L"Uninst.exe", "uninstaller"}, {L"sub\\f.dat", "ffff"}});
  RecordingSink sink(previous_ + L"Uninst.exe");
  // Two reports totalling 11 + 4 = 15 bytes; each, the uninstaller's own included, finds
  // Uninst.exe still present, so it is deleted after all reporting, and the emptied folder itself
  // remains.
  EXPECT_EQ(1, Remove(&sink));

  EXPECT_TRUE(PathExists(previous_));
  EXPECT_EQ(std::vector<std::wstring>{}, ListTree(previous_));
  ASSERT_EQ(2u, sink.files.size());
  for (const FreedFile& file : sink.files) {
    EXPECT_TRUE(file.uninstaller_present) << file.path;
    EXPECT_EQ(15u, file.total);
  }
}

// A folder link inside the earlier installation leads out of it: with or without a
// catalog (whose listing went through the link), what lies behind it stays.
class LinkRemovalTest : public RemovalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkRemovalTest, NothingBehindAFolderLinkIsRemoved) {
  const bool with_catalog = GetParam();
  const std::wstring outside = temp_ / L"outside\\";
  WriteTree(outside, {{L"victim.dat", "keep"}, {L"deep\\victim2.dat", "keep"}});
  WriteTree(previous_, {{L"Lumeno.exe", "client"}, {L"sub\\a.dat", "aaaa"}});
  const testutil::FolderLink link(previous_ + L"link", temp_ / L"outside");
  ASSERT_TRUE(link.made());
  if (with_catalog) {
    // The catalog as an installation would have written it: its listing follows the link.
    ASSERT_TRUE(::CopyFileW((ProgramFolder() + L"payload_test_image.exe").c_str(),
                            Uninstaller().c_str(), FALSE));
    ASSERT_EQ(1, PackUninstallCatalog(Paths(previous_)));
  }
  RecordingSink sink(previous_ + L"Lumeno.exe");
  // Removal succeeds and clears the installation's own files, yet neither the link's direct target
  // nor its subfolder loses a file.
  EXPECT_EQ(1, Remove(&sink));

  EXPECT_EQ((Tree{{L"deep\\victim2.dat", "keep"}, {L"victim.dat", "keep"}}), ReadTree(outside));
  EXPECT_FALSE(PathExists(previous_ + L"Lumeno.exe"));
  EXPECT_FALSE(PathExists(previous_ + L"sub\\a.dat"));
}

INSTANTIATE_TEST_SUITE_P(Catalog, LinkRemovalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // The parameter names each instantiated case, as in
                           // NothingBehindAFolderLinkIsRemoved/WithCatalog.
                           return std::string(info.param ? "WithCatalog" : "WithoutCatalog");
                         });

// With or without a catalog: the catalog's paths would be taken below the root as
// readily as the emptying would clear it.
class RootRemovalTest : public RemovalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RootRemovalTest, ADriveRootLosesNothing) {
  const bool with_catalog = GetParam();
  const Tree files = {{L"Lumeno.exe", "client"}, {L"sub\\f.dat", "f"}};
  if (with_catalog) PlaceUninstallerListing(files);
  WriteTree(previous_, files);
  // A drive whose root is the test's folder.
  std::wstring target = previous_;
  // Drops the trailing backslash so the device target is the folder path itself.
  target.pop_back();
  ASSERT_TRUE(::DefineDosDeviceW(0, L"Q:", target.c_str()));
  RecordingSink sink(previous_ + L"Lumeno.exe");
  const int answer = RemovePreviousInstallation(L"Q:\\", 3, &sink);
  ::DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"Q:", nullptr);

  EXPECT_EQ(1, answer);
  EXPECT_TRUE(sink.files.empty());
  EXPECT_EQ(files, ReadTree(previous_));
}

INSTANTIATE_TEST_SUITE_P(Catalog, RootRemovalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithCatalog" : "WithoutCatalog";
                         });

// Removes a folder outside the temporary folder at the end of a test, asserts or not.
class RemovedAtEnd {
 public:
  // The destructor runs even when an ASSERT returns early, so the probe folder outside temp_ is
  // cleared in every outcome.
  explicit RemovedAtEnd(std::wstring folder) : folder_(std::move(folder)) {}
  ~RemovedAtEnd() { testutil::DeleteTree(folder_); }
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

 private:
  std::wstring folder_;
};

// The user's local data folder recorded as the earlier install folder.
TEST_F(RemovalTest, CatalogBelowAWellKnownFolderDeletesNothing) {
  wchar_t local[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local)));
  const std::wstring known = std::wstring(local) + L"\\";
  // The process id keeps concurrent runs from sharing a probe folder.
  const std::wstring probe_name = L"zorq_removal_probe_" + std::to_wstring(::GetCurrentProcessId());
  const RemovedAtEnd probe(known + probe_name);
  const Tree files = {{L"listed.dat", "listed"}, {L"other.dat", "other"}};
  WriteTree(known + probe_name + L"\\", files);
  // The single record is relative to the local data folder, which is handed over as the earlier
  // installation.
  PlaceUninstallerWithRecords({probe_name + L"\\listed.dat"});
  RecordingSink sink(known + probe_name + L"\\listed.dat");
  // Succeeds with 1 yet reports nothing and leaves both files in place.
  EXPECT_EQ(1, RemovePreviousInstallation(known.c_str(), static_cast<int>(known.size()), &sink));

  EXPECT_TRUE(sink.files.empty());
  EXPECT_EQ(files, ReadTree(known + probe_name + L"\\"));
}

TEST_F(RemovalTest, EmptyPreviousFolderDoesNothing) {
  WriteTree(previous_, {{L"Lumeno.exe", "client"}});
  RecordingSink sink(previous_ + L"Lumeno.exe");
  // An empty string, a null pointer with a nonzero length and a zero length over a real folder all
  // answer 0 and touch nothing.
  EXPECT_EQ(0, RemovePreviousInstallation(L"", 0, &sink));
  EXPECT_EQ(0, RemovePreviousInstallation(nullptr, 5, &sink));
  EXPECT_EQ(0, RemovePreviousInstallation(previous_.c_str(), 0, &sink));
  EXPECT_TRUE(sink.files.empty());
  EXPECT_TRUE(PathExists(previous_ + L"Lumeno.exe"));
}

}  // namespace
}  // namespace setup
