// combine, extract and list: a folder to a combined file and back, and what a combined
// file holds.

#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <string>

#include "command_support.h"
#include "commands.h"
#include "console_output.h"
#include "payload/combined/combined_file.h"
#include "payload/combined/combined_records.h"
#include "payload/combined/file_bytes.h"
#include "util/path_length.h"

namespace setuppack {
namespace {

// The parsed operands shared by combine and extract; method stays 0 until ReadMethod sets it.
struct Arguments {
  int method = 0;
  std::wstring file;
  std::wstring folder;
};

// Reads "--method 1|2" and the two positionals, FILE and FOLDER in `file_first` order.
bool ReadArguments(const CommandLine& line, bool file_first, Arguments* arguments,
                   std::wstring* problem) {
  // The method is checked before the operand count, so a line that lacks both reports the missing
  // method.
  if (!ReadMethod(line, &arguments->method)) {
    *problem = L"--method 1 or --method 2 is required";
    return false;
  }
  if (line.positionals.size() != 2) {
    *problem = file_first ? L"expects FILE FOLDER" : L"expects FOLDER FILE";
    return false;
  }
  // combine passes false (FOLDER FILE) and extract passes true (FILE FOLDER). Either way FILE is
  // resolved as a path and FOLDER gets a trailing backslash.
  arguments->file = AbsolutePath(line.positionals[file_first ? 0 : 1]);
  arguments->folder = AbsoluteFolder(line.positionals[file_first ? 1 : 0]);
  // A path comes back empty when its operand is empty or too long for setup::kMaxPathChars.
  if (arguments->file.empty() || arguments->folder.empty()) {
    *problem = L"a path is empty or longer than 259 characters";
    return false;
  }
  return true;
}

// Reading a file that does not exist would create it empty; say so instead.
int CheckCombinedFile(const CommandLine& line, const std::wstring& file) {
  if (!IsExistingFile(file)) return Fail(line, L"no such file: " + file);
  // Built only to ask IsCombinedFile, with the other constructor arguments null and zero.
  setup::CCombinedFile probe(file.c_str(), nullptr, 0, nullptr);
  if (!probe.IsCombinedFile()) {
    return Fail(line, L"not a combined file (head or tail marker missing): " + file);
  }
  return kExitOk;
}

// An extract callback that ignores the entry details and adds one to the std::uint32_t that
// context points at, so the counter ends as the number of callbacks made.
void CountEntry(std::uint32_t, const wchar_t*, std::uint32_t, std::uint32_t, void* context) {
  ++*static_cast<std::uint32_t*>(context);
}

// printf-style formatting into a 1024-character buffer, for messages built from paths and numbers.
std::wstring Format(const wchar_t* format, ...) {
  wchar_t text[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vswprintf(text, sizeof(text) / sizeof(text[0]), format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace

int RunCombine(const CommandLine& line) {
  Arguments arguments;
  std::wstring problem;
  if (!ReadArguments(line, false, &arguments, &problem)) return UsageError(line, problem);
  if (!IsExistingFolder(arguments.folder))
    return Fail(line, L"no such folder: " + arguments.folder);
  const std::wstring seven_zip = SevenZipDll(line);
  // Only method 2 needs 7z.dll. Method 1 goes ahead without it, though the path is still handed to
  // CCombinedFile.
  if (arguments.method == 2 && !IsExistingFile(seven_zip)) {
    return Fail(line, L"7z.dll not found (give --7z PATH): " + seven_zip);
  }
  setup::CCombinedFile combined(arguments.file.c_str(), nullptr, 0, seven_zip.c_str());
  // The failure message names every case CombineFolder can fail on; the huge-container test
  // expects its "4 GiB" wording.
  if (!combined.CombineFolder(arguments.folder.c_str(), setup::kMaxPathChars, arguments.method)) {
    return Fail(
        line,
        L"could not pack " + arguments.folder + L" into " + arguments.file +
            L" (a file could not be read whole, the tree passes the format's 4 GiB sizes, or the "
            L"result could not be written)");
  }
  std::uint64_t size = 0;
  setup::FileSize(arguments.file.c_str(), &size);
  PrintOut(Format(L"packed %ls into %ls with method %d: %llu bytes\n", arguments.folder.c_str(),
                  arguments.file.c_str(), arguments.method, static_cast<unsigned long long>(size)));
  return kExitOk;
}

int RunExtract(const CommandLine& line) {
  Arguments arguments;
  std::wstring problem;
  if (!ReadArguments(line, true, &arguments, &problem)) return UsageError(line, problem);
  const int checked = CheckCombinedFile(line, arguments.file);
  if (checked != kExitOk) return checked;
  const std::wstring seven_zip = SevenZipDll(line);
  setup::CCombinedFile combined(arguments.file.c_str(), nullptr, 0, seven_zip.c_str());
  std::uint32_t entries = 0;
  const int restored =
      combined.ExtractToFolder(arguments.folder.c_str(), setup::kMaxPathChars, nullptr, nullptr,
                               arguments.method, CountEntry, &entries);
  // A zero result is split in two. With no entry gone through, the payload itself was refused;
  // with some, only part of the entries could be restored.
  if (!restored && entries == 0) {
    return Fail(line, Format(L"nothing restored: the payload does not decompress with method %d, "
                             L"holds no entries, or its records, stored sizes and data area "
                             L"disagree",
                             arguments.method));
  }
  if (!restored) {
    return Fail(line, Format(L"%u entries gone through, but not every one could be restored "
                             L"(names that would leave %ls are skipped)",
                             entries, arguments.folder.c_str()));
  }
  // On success the count equals the files written, for example 3 for the sample tree in the tests.
  PrintOut(Format(L"restored %u files into %ls\n", entries, arguments.folder.c_str()));
  return kExitOk;
}

int RunList(const CommandLine& line) {
  int method = 0;
  // list takes no FOLDER, so it reads --method and FILE itself instead of calling ReadArguments.
  if (!ReadMethod(line, &method)) return UsageError(line, L"--method 1 or --method 2 is required");
  if (line.positionals.size() != 1) return UsageError(line, L"expects FILE");
  const std::wstring file = AbsolutePath(line.positionals[0]);
  const int checked = CheckCombinedFile(line, file);
  if (checked != kExitOk) return checked;
  const std::wstring seven_zip = SevenZipDll(line);
  setup::CCombinedFile combined(file.c_str(), nullptr, 0, seven_zip.c_str());
  setup::CombinedDirectory directory;
  // Rows are printed once the whole file has checked out the way extract checks it.
  std::wstring rows;
  // skipped counts the entries whose names IsRestorableEntryName rejects. They are still listed,
  // with a note, and they turn the exit code into a failure.
  std::uint32_t skipped = 0;
  const auto list_entry = [&rows, &skipped](const setup::CombinedEntry& entry) {
    wchar_t name[setup::kEntryNameChars];
    setup::EntryNameText(entry, name);
    // Columns: index, unpacked size, stored size, storage flag and escaped name, matching the
    // header printed after the directory is read.
    std::wstring row = Format(L"%5u %11llu %11u  %4u  ", entry.index,
                              static_cast<unsigned long long>(setup::EntryFileSize(entry)),
                              entry.storedSize, entry.storageFlag) +
                       EscapeControls(name);
    // Entries kept in the store also show their key, escaped like the name.
    if (entry.storageFlag == setup::kStoredInStore) {
      wchar_t key[setup::kStorageKeyChars];
      setup::EntryKeyText(entry, key);
      row += L"  [store key " + EscapeControls(key) + L"]";
    }
    if (!setup::IsRestorableEntryName(entry)) {
      row += L"  [not restored: the name leaves the folder]";
      ++skipped;
    }
    rows += row + L"\n";
  };
  // When ReadDirectory fails nothing is printed, not even the rows already gathered.
  if (!combined.ReadDirectory(method, &directory, list_entry)) {
    return Fail(line, Format(L"the payload does not decompress with method %d, or its records, "
                             L"stored sizes and data area disagree; extract would restore nothing",
                             method));
  }
  // For a three-file tree packed by combine this reads "packed 1  entries 3  extra 0", as the
  // round-trip test expects.
  PrintOut(Format(L"packed %u  entries %u  extra %u  data area %u bytes\n", directory.header.packed,
                  directory.header.entryCount, directory.header.extraSize, directory.data_size));
  PrintOut(L"index        size      stored  flag  name\n");
  PrintOut(rows);
  // All rows are printed first, so the skipped entries are visible above the failure message.
  if (skipped > 0) {
    return Fail(line, Format(L"%u entries would not be restored (names that would leave the "
                             L"folder are skipped)",
                             skipped));
  }
  return kExitOk;
}

}  // namespace setuppack
