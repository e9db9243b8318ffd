/*
 * Tests LookupPathEntry, which fills a PathEntryInfo record for a path, first on the real file
 * system and then on ScriptedFs. The real tests cover a plain file, a folder given with forward
 * slashes, drive roots and stream paths that do not exist. The scripted tests cover share roots,
 * where only not-found-like search errors lead on to root handling, and named data streams, with
 * and without platform stream enumeration. ExpectLookup is the shared checker for the scripted
 * cases.
 */
#include "fsprim/path_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "fsprim/fs_calls.h"
#include "scripted_fs.h"
#include "testutil/test_files.h"

namespace setup {
namespace {

using testing_support::ScriptedFs;
using testutil::TempFolder;

// A zero FILETIME is taken to mean the field was never filled.
bool IsSet(const FILETIME& time) {
  return time.dwLowDateTime != 0 || time.dwHighDateTime != 0;
}

// --- The real file system -------------------------------------------------------------

TEST(LookupPathEntryTest, MissingFileFailsWithFileNotFound) {
  TempFolder temp;
  PathEntryInfo info;
  ::SetLastError(ERROR_SUCCESS);
  // The last error was cleared just before, so ERROR_FILE_NOT_FOUND must come from the lookup
  // itself.
  EXPECT_FALSE(LookupPathEntry((temp.path() + L"missing.txt").c_str(), &info));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
}

TEST(LookupPathEntryTest, FileAndFolderRecords) {
  TempFolder temp;
  const std::wstring file = temp / L"Report.TXT";
  ASSERT_TRUE(testutil::WriteBytes(file, std::string(1234, 'x')));
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));

  PathEntryInfo info;
  info.is_alt_stream = true;  // must be cleared by a plain hit
  ASSERT_TRUE(LookupPathEntry(file.c_str(), &info));
  EXPECT_EQ(1234u, info.size);
  // The name comes back with the file's own capitalisation.
  EXPECT_EQ(L"Report.TXT", info.name);
  EXPECT_TRUE(info.attributes & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(info.IsDirectory());
  EXPECT_FALSE(info.is_alt_stream);
  EXPECT_TRUE(IsSet(info.creation_time));
  EXPECT_TRUE(IsSet(info.last_access_time));
  EXPECT_TRUE(IsSet(info.last_write_time));

  // A folder given with forward slashes, named as the file system spells it.
  const std::wstring folder = temp.path() + L"Sub Dir";
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  std::wstring slashed = folder;
  for (wchar_t& c : slashed) {
    if (c == L'\\') c = L'/';
  }
  ASSERT_TRUE(LookupPathEntry(slashed.c_str(), &info));
  EXPECT_TRUE(info.IsDirectory());
  EXPECT_EQ(L"Sub Dir", info.name);
  // Folders report size 0.
  EXPECT_EQ(0u, info.size);
}

TEST(LookupPathEntryTest, DriveRootIsADirectoryNamedAfterTheDrive) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
  };
  // The name is the drive letter and colon as written, so "c:/" keeps its lower case, and a
  // long-path prefix is dropped. The preset size of 7 must be overwritten with 0.
  for (const Case& c : {Case{L"C:\\", L"C:"}, Case{L"c:/", L"c:"}, Case{L"\\\\?\\C:\\", L"C:"}}) {
    SCOPED_TRACE(testing::Message() << "path " << c.path);
    PathEntryInfo info;
    info.size = 7;
    ASSERT_TRUE(LookupPathEntry(c.path, &info));
    EXPECT_TRUE(info.IsDirectory());
    EXPECT_EQ(c.name, info.name);
    EXPECT_EQ(0u, info.size);
  }
}

TEST(LookupPathEntryTest, RealStreamEnumeration) {
  // Both entry points exist on every supported system (Wine's report no streams at all).
  ASSERT_NE(nullptr, PlatformFsCalls().find_first_stream);
  ASSERT_NE(nullptr, PlatformFsCalls().find_next_stream);
  TempFolder temp;
  const std::wstring file = temp / L"a.txt";
  ASSERT_TRUE(testutil::WriteBytes(file, std::string(5, 'x')));
  PathEntryInfo info;
  // A stream missing on an existing file and a stream on a missing file both report
  // ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(LookupPathEntry((file + L":t").c_str(), &info));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
  EXPECT_FALSE(LookupPathEntry((temp.path() + L"missing.txt:s").c_str(), &info));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
}

// --- Scripted platform ------------------------------------------------------------------

struct LookupCase {
  const wchar_t* path;
  bool found;
  const wchar_t* name;  // when found
  DWORD error;          // when not found
};

void ExpectLookup(const LookupCase& c, PathEntryInfo* info) {
  SCOPED_TRACE(testing::Message() << "path " << c.path);
  ::SetLastError(0xDEAD);
  // The last error was set to a value no case expects, so a failing lookup that leaves it
  // untouched shows as a mismatch rather than passing by accident.
  const bool found = LookupPathEntry(c.path, info);
  const DWORD error = ::GetLastError();
  ASSERT_EQ(c.found, found);
  if (found) {
    EXPECT_EQ(c.name, info->name);
  } else {
    // The error is checked only on a miss, and the name only on a hit.
    EXPECT_EQ(c.error, error);
  }
}

TEST(LookupPathEntryTest, ShareRoots) {
  ScriptedFs fs;
  fs.AddRoot(L"\\\\server\\share", /*listable=*/true);
  fs.AddRoot(L"\\\\?\\UNC\\server\\share", /*listable=*/true);
  fs.AddRoot(L"\\\\?\\unc\\server\\share", /*listable=*/true);
  fs.AddRoot(L"\\\\server\\locked", /*listable=*/true);
  fs.AddRoot(L"\\\\server\\hidden", /*listable=*/false);
  // Each FailSearch ties a search pattern to the error it returns. The bare server and a vanished
  // share give network errors, "hidden" cannot be listed, and "locked" is denied when searched by
  // its own name.
  fs.FailSearch(L"\\\\server", ERROR_BAD_NETPATH);
  fs.FailSearch(L"\\\\server\\gone", ERROR_BAD_NET_NAME);
  fs.FailSearch(L"\\\\server\\hidden\\*", ERROR_ACCESS_DENIED);
  fs.FailSearch(L"\\\\server\\locked", ERROR_ACCESS_DENIED);

  // A trailing separator turns a share root into a path that is not found. The access-denied case
  // shows that this error is reported as it stands, even though the share root itself exists.
  const LookupCase cases[] = {
      {L"\\\\server\\share", true, L"share", 0},
      {L"//server/share", true, L"share", 0},
      {L"\\\\?\\UNC\\server\\share", true, L"share", 0},
      {L"\\\\?\\unc\\server\\share", true, L"share", 0},
      // Not listable, but its attributes say directory.
      {L"\\\\server\\hidden", true, L"hidden", 0},
      {L"\\\\server", false, nullptr, ERROR_BAD_NETPATH},
      {L"\\\\server\\gone", false, nullptr, ERROR_BAD_NET_NAME},
      {L"\\\\server\\share\\", false, nullptr, ERROR_FILE_NOT_FOUND},
      // Only "not found"-like errors go on to the roots (this share root would be found).
      {L"\\\\server\\locked", false, nullptr, ERROR_ACCESS_DENIED},
  };
  for (const LookupCase& c : cases) {
    PathEntryInfo info;
    ExpectLookup(c, &info);
    if (c.found) {
      EXPECT_TRUE(info.IsDirectory());
      EXPECT_FALSE(info.is_alt_stream);
    }
  }

  // A listed share keeps the record of its "." entry; an unlisted one gets a bare record.
  PathEntryInfo info;
  ASSERT_TRUE(LookupPathEntry(L"\\\\server\\share", &info));
  // A listed share is expected to carry more than the directory bit, here a read-only flag and a
  // write time.
  EXPECT_TRUE(info.attributes & FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(IsSet(info.last_write_time));
  ASSERT_TRUE(LookupPathEntry(L"\\\\server\\hidden", &info));
  // An unlisted share gets exactly FILE_ATTRIBUTE_DIRECTORY and zero times.
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), info.attributes);
  EXPECT_FALSE(IsSet(info.last_write_time));
}

TEST(LookupPathEntryTest, NamedStreams) {
  ScriptedFs fs;
  fs.AddRoot(L"C:\\", /*listable=*/false);
  fs.AddDirectory(L"C:\\d");
  fs.AddFile(L"C:\\d\\a.txt", 10);
  // Stream names are registered in the full ":name:$DATA" form; "::$DATA" is the unnamed default
  // stream, here with the file's size of 10.
  fs.AddStream(L"C:\\d\\a.txt", L"::$DATA", 10);
  fs.AddStream(L"C:\\d\\a.txt", L":other:$DATA", 99);
  fs.AddStream(L"C:\\d\\a.txt", L":s:$DATA", 3);
  fs.AddStream(L"C:\\d\\a.txt", L":\u00e4:$DATA", 4);
  fs.AddStream(L"C:\\d", L":tag:$DATA", 6);
  fs.AddStream(L"C:\\", L":s:$DATA", 8);
  fs.AddFile(L"C:\\d\\plain.txt", 1);
  fs.AddFile(L"C:\\d\\locked.txt", 1);
  // Stream enumeration of locked.txt fails, so its lookup must report ERROR_ACCESS_DENIED rather
  // than not found.
  fs.FailStreams(L"C:\\d\\locked.txt", ERROR_ACCESS_DENIED);

  struct StreamCase {
    LookupCase lookup;
    std::uint64_t size;
  };
  // Matching ignores case, also for non-ASCII letters, so an upper-case a-umlaut finds the stored
  // lower-case one. An explicit ":$DATA" suffix and either separator are accepted, and the name is
  // reported in its stored spelling. Folders and the drive root carry streams too, and "C::s"
  // resolves to the stream of "C:\" with size 8.
  const StreamCase cases[] = {
      {{L"C:\\d\\a.txt:s", true, L"a.txt:s", 0}, 3},
      {{L"C:\\d\\a.txt:s:$DATA", true, L"a.txt:s", 0}, 3},
      {{L"C:/d/a.txt:S:$data", true, L"a.txt:s", 0}, 3},
      {{L"C:\\d\\a.txt:\u00c4", true, L"a.txt:\u00e4", 0}, 4},
      {{L"C:\\d\\a.txt::$DATA", true, L"a.txt::$DATA", 0}, 10},
      {{L"C:\\d:tag", true, L"d:tag", 0}, 6},
      {{L"C:\\:s", true, L":s", 0}, 8},
      {{L"C::s", true, L"C::s", 0}, 8},
      {{L"C:\\d\\a.txt:t", false, nullptr, ERROR_FILE_NOT_FOUND}, 0},
      {{L"C:\\d\\plain.txt:s", false, nullptr, ERROR_FILE_NOT_FOUND}, 0},
      {{L"C:\\d\\missing.txt:s", false, nullptr, ERROR_FILE_NOT_FOUND}, 0},
      {{L"C:\\d\\locked.txt:s", false, nullptr, ERROR_ACCESS_DENIED}, 0},
  };
  for (const StreamCase& c : cases) {
    PathEntryInfo info;
    ExpectLookup(c.lookup, &info);
    // No search handle may stay open, whether the lookup hit or missed.
    EXPECT_EQ(0, fs.open_searches()) << c.lookup.path;
    if (c.lookup.found) {
      EXPECT_EQ(c.size, info.size) << c.lookup.path;
      EXPECT_TRUE(info.is_alt_stream) << c.lookup.path;
      // A stream is never a directory, even a stream of a folder.
      EXPECT_FALSE(info.IsDirectory()) << c.lookup.path;
    }
  }
}

TEST(LookupPathEntryTest, StreamsWithoutPlatformSupport) {
  ScriptedFs fs(/*with_stream_enumeration=*/false);
  fs.AddDirectory(L"C:\\d");
  fs.AddFile(L"C:\\d\\a.txt", 10);
  for (const wchar_t* path : {L"C:\\d\\a.txt:s", L"C:\\d\\a.txt::$DATA"}) {
    PathEntryInfo info;
    // Without stream enumeration, every stream path fails with ERROR_CALL_NOT_IMPLEMENTED, the
    // default "::$DATA" included.
    ExpectLookup({path, false, nullptr, ERROR_CALL_NOT_IMPLEMENTED}, &info);
  }
  // Plain paths do not need stream enumeration.
  PathEntryInfo info;
  ExpectLookup({L"C:\\d\\a.txt", true, L"a.txt", 0}, &info);
}

}  // namespace
}  // namespace setup
