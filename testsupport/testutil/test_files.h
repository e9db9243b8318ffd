#pragma once
// Files and folders for tests and benchmarks, made and checked independently of the code
// under test: a private temporary folder, whole-file reads and writes, tree listings and
// deterministic sample bytes.

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testutil {

// The running program's folder, with a trailing backslash.
std::wstring ProgramFolder();

// A path of the build host (as compiled in by CMake) as Windows sees it under Wine: an
// absolute host path lies on drive Z:. Backslashes throughout.
std::wstring HostPath(const char* host_path);

// A fresh file path in the temporary folder ("<stem>_<process>_<n>.log"), nothing there yet.
std::wstring TempFile(const wchar_t* stem);

// The lines of a text file without their line ends; empty when it cannot be read.
std::vector<std::string> ReadLines(const std::wstring& path);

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

// Points this process's temporary folder (TMP and TEMP) at `folder`, made when missing,
// while it lives, so a test can empty and inspect the installer's work folder without
// touching the work files of other test programs running at the same time. Child
// processes started meanwhile inherit it.
class PrivateTempFolder {
 public:
  explicit PrivateTempFolder(const std::wstring& folder);
  ~PrivateTempFolder();
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

 private:
  struct Saved {
    const wchar_t* name;
    bool present;
    std::wstring value;
  };
  Saved saved_[2] = {{L"TMP", false, {}}, {L"TEMP", false, {}}};
};

// Deletes a folder and everything below it, clearing read-only attributes first. A folder
// link inside goes as a link: what it points to stays.
void DeleteTree(const std::wstring& folder);

// Every file and folder below `folder` as a sorted relative path; folders end with "\".
std::vector<std::wstring> ListTree(const std::wstring& folder);

bool WriteBytes(const std::wstring& path, const std::string& bytes);
// Empty when the file cannot be read; `found` tells whether it could be opened.
std::string ReadBytes(const std::wstring& path, bool* found = nullptr);
bool PathExists(const std::wstring& path);
bool IsFolder(const std::wstring& path);
// Creates the folder and its missing parents.
bool MakeFolders(const std::wstring& folder);

// Deterministic bytes that compress to about a third, like program files.
std::string SampleBytes(std::size_t size, std::uint32_t seed);

// Relative path -> contents; folders are implied by the paths.
using Tree = std::map<std::wstring, std::string>;

// Writes `tree` below `root` (which ends with a backslash); false when a file was not
// written whole.
bool WriteTree(const std::wstring& root, const Tree& tree);

// Every file below `root` with its contents; folders only through their files.
Tree ReadTree(const std::wstring& root);

}  // namespace testutil
