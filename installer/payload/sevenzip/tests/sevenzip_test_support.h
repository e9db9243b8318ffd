#pragma once
// Helpers for tests and benchmarks that work with real archives: a private temporary
// folder, whole-file reads and writes, and the real 7z.exe beside the running program.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace setup {
namespace testutil {

// The running program's folder, with a trailing backslash.
std::wstring ProgramFolder();
std::wstring SevenZipDllPath();
std::wstring SevenZipExePath();

// A new empty folder under the user's temporary folder, removed with everything in it
// (read-only files included) when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing backslash.
  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + name; }

 private:
  std::wstring path_;
};

// Deletes a folder and everything below it, clearing read-only attributes first.
void DeleteTree(const std::wstring& folder);

// Every file and folder below `folder` as a sorted relative path; folders end with "\".
std::vector<std::wstring> ListTree(const std::wstring& folder);

bool WriteBytes(const std::wstring& path, const std::string& bytes);
// Empty when the file cannot be read.
std::string ReadBytes(const std::wstring& path);
bool PathExists(const std::wstring& path);
// Creates the folder and its missing parents.
bool MakeFolders(const std::wstring& folder);

// Deterministic bytes that compress to about a third, like program files.
std::string SampleBytes(std::size_t size, std::uint32_t seed);

struct ProcessResult {
  bool started = false;
  DWORD exitCode = 0xFFFFFFFF;
  std::string output;  // what the program wrote to stdout and stderr
};

// Runs `commandLine` in `folder` and waits for it to end (at most `timeoutMs`; a program
// still running then is terminated and reported as exit code 0xFFFFFFFF). `stdinFile`,
// when not empty, becomes its standard input.
ProcessResult RunProcess(const std::wstring& commandLine, const std::wstring& folder,
                         const std::wstring& stdinFile = L"", DWORD timeoutMs = 120000);

// Runs the real 7z.exe beside the program with `arguments` (its messages in UTF-8).
ProcessResult RunSevenZipTool(const std::wstring& arguments, const std::wstring& folder,
                              const std::wstring& stdinFile = L"");

// The item paths of a "7z l -slt" listing, in the listed order.
std::vector<std::string> ListedItemPaths(const std::string& listing);

}  // namespace testutil
}  // namespace setup
