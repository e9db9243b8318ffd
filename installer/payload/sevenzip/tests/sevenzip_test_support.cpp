#include "payload/sevenzip/tests/sevenzip_test_support.h"

#include <algorithm>
#include <sstream>

#include "win/scoped_handle.h"

namespace setup {
namespace testutil {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring SevenZipDllPath() {
  return ProgramFolder() + L"7z.dll";
}

std::wstring SevenZipExePath() {
  return ProgramFolder() + L"7z.exe";
}

TempFolder::TempFolder() {
  static LONG counter = 0;
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"zorq_test_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
          std::to_wstring(::InterlockedIncrement(&counter)) + L"_" +
          std::to_wstring(::GetTickCount()) + L"\\";
  MakeFolders(path_);
}

TempFolder::~TempFolder() {
  DeleteTree(path_);
}

void DeleteTree(const std::wstring& folder) {
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  WIN32_FIND_DATAW data;
  win::ScopedFindHandle find(::FindFirstFileW((base + L"*").c_str(), &data));
  if (find) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = base + name;
      ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteTree(full);
      } else {
        ::DeleteFileW(full.c_str());
      }
    } while (::FindNextFileW(find.get(), &data));
  }
  ::RemoveDirectoryW(base.c_str());
}

namespace {

void AppendTree(const std::wstring& base, const std::wstring& relative,
                std::vector<std::wstring>* out) {
  WIN32_FIND_DATAW data;
  win::ScopedFindHandle find(::FindFirstFileW((base + relative + L"*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out->push_back(relative + name + L"\\");
      AppendTree(base, relative + name + L"\\", out);
    } else {
      out->push_back(relative + name);
    }
  } while (::FindNextFileW(find.get(), &data));
}

}  // namespace

std::vector<std::wstring> ListTree(const std::wstring& folder) {
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  std::vector<std::wstring> tree;
  AppendTree(base, L"", &tree);
  std::sort(tree.begin(), tree.end());
  return tree;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  win::ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
         written == bytes.size();
}

std::string ReadBytes(const std::wstring& path) {
  win::ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::string();
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.get(), &size)) return std::string();
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() &&
      (!::ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) ||
       read != bytes.size())) {
    return std::string();
  }
  return bytes;
}

bool PathExists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolders(const std::wstring& folder) {
  for (std::size_t at = folder.find_first_of(L"\\/", 3); at != std::wstring::npos;
       at = folder.find_first_of(L"\\/", at + 1)) {
    ::CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
  }
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SampleBytes(std::size_t size, std::uint32_t seed) {
  // Words drawn from a small vocabulary by a linear congruential generator.
  static const char* const kWords[] = {"setup ",  "archive ",   "item ",    "\x01\x02\x03\x04",
                                       "folder ", "0123456789", "\xFF\xFE", "payload\n"};
  std::string bytes;
  bytes.reserve(size);
  std::uint32_t state = seed * 2654435761u + 1;
  while (bytes.size() < size) {
    state = state * 1664525u + 1013904223u;
    if ((state >> 28) < 6) {
      bytes.push_back(static_cast<char>(state >> 16));  // noise
    } else {
      bytes += kWords[(state >> 24) & 7];
    }
  }
  bytes.resize(size);
  return bytes;
}

ProcessResult RunProcess(const std::wstring& commandLine, const std::wstring& folder,
                         const std::wstring& stdinFile, DWORD timeoutMs) {
  ProcessResult result;
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  // Output goes to a file that is deleted when closed: a pipe would need a reader thread
  // to keep the child from blocking. It is read back through the same handle.
  wchar_t outputPath[MAX_PATH] = {};
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  ::GetTempFileNameW(temp, L"zto", 0, outputPath);
  win::ScopedHandle output(
      ::CreateFileW(outputPath, GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  win::ScopedHandle input(
      stdinFile.empty()
          ? ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                          OPEN_EXISTING, 0, nullptr)
          : ::CreateFileW(stdinFile.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!output || !input) return result;

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  PROCESS_INFORMATION process = {};
  std::wstring mutableLine = commandLine;
  result.started =
      ::CreateProcessW(nullptr, &mutableLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process) != FALSE;
  if (!result.started) return result;
  win::ScopedHandle processHandle(process.hProcess);
  win::ScopedHandle threadHandle(process.hThread);
  if (::WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 0xFFFFFFFF);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  ::GetExitCodeProcess(process.hProcess, &result.exitCode);

  LARGE_INTEGER size = {};
  const LARGE_INTEGER start = {};
  if (::GetFileSizeEx(output.get(), &size) &&
      ::SetFilePointerEx(output.get(), start, nullptr, FILE_BEGIN)) {
    result.output.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!result.output.empty() &&
        ::ReadFile(output.get(), &result.output[0], static_cast<DWORD>(result.output.size()), &read,
                   nullptr)) {
      result.output.resize(read);
    }
  }
  return result;
}

ProcessResult RunSevenZipTool(const std::wstring& arguments, const std::wstring& folder,
                              const std::wstring& stdinFile) {
  return RunProcess(L"\"" + SevenZipExePath() + L"\" " + arguments + L" -sccUTF-8", folder,
                    stdinFile);
}

std::vector<std::string> ListedItemPaths(const std::string& listing) {
  std::vector<std::string> paths;
  std::istringstream lines(listing);
  std::string line;
  bool inItems = false;  // the first "Path = " names the archive itself
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "----------") inItems = true;
    if (inItems && line.compare(0, 7, "Path = ") == 0) paths.push_back(line.substr(7));
  }
  return paths;
}

}  // namespace testutil
}  // namespace setup
