/*
 * Implements the test file helpers on plain Win32 calls. It covers paths (the program folder, host
 * paths on drive Z:, unique temporary names), whole-file reads and writes, recursive listing and
 * deletion, and sample bytes. TempFolder and PrivateTempFolder tie a folder, or a change of TMP
 * and TEMP, to an object's lifetime. WriteTree and ReadTree are built on MakeFolders, WriteBytes,
 * ListTree and ReadBytes.
 */
#include "testutil/test_files.h"

#include <algorithm>

#include "win/scoped_handle.h"

namespace testutil {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  // "C:\t\a.exe" gives "C:\t\".
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring HostPath(const char* host_path) {
  std::wstring path = host_path[0] == '/' ? L"Z:" : L"";
  for (const char* p = host_path; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

std::wstring TempFile(const wchar_t* stem) {
  // The counter is shared by all calls, and InterlockedIncrement keeps two threads from getting
  // the same number. The process id keeps test programs running at the same time apart.
  static LONG counter = 0;
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  // The delete that follows removes a file left under this name by an earlier process that had the
  // same id.
  const std::wstring path = std::wstring(temp) + stem + L"_" +
                            std::to_wstring(::GetCurrentProcessId()) + L"_" +
                            std::to_wstring(::InterlockedIncrement(&counter)) + L".log";
  ::DeleteFileW(path.c_str());
  return path;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  const std::string content = ReadBytes(path);
  std::size_t begin = 0;
  // Each '\n' ends a line, and one '\r' before it is dropped, so CRLF and LF files read alike. The
  // stop > begin check keeps a bare "\n" from looking before the line.
  for (std::size_t end; (end = content.find('\n', begin)) != std::string::npos; begin = end + 1) {
    std::size_t stop = end;
    if (stop > begin && content[stop - 1] == '\r') --stop;
    lines.push_back(content.substr(begin, stop - begin));
  }
  // A last line without a line end is kept, and a final line end adds no empty line: "a\r\nb" and
  // "a\r\nb\n" both give {"a", "b"}.
  if (begin < content.size()) lines.push_back(content.substr(begin));
  return lines;
}

// The tick count is added to the process id and counter, so a folder left by an earlier process
// with the same id is unlikely to share the name.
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
  // Under Wine a child program that ran in a folder of this tree may hold that folder a
  // moment after it has ended; the folder goes once it lets go.
  DeleteTree(path_);
  // Up to 20 retries 100 ms apart, about two seconds after the first attempt. After that the
  // folder is left without an error.
  for (int attempt = 0; attempt < 20 && PathExists(path_); ++attempt) {
    ::Sleep(100);
    DeleteTree(path_);
  }
}

// For TMP and then TEMP: the old value is saved first, then the variable is pointed at `folder`.
PrivateTempFolder::PrivateTempFolder(const std::wstring& folder) {
  MakeFolders(folder);
  for (Saved& saved : saved_) {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(saved.name, value, MAX_PATH);
    // An unset or empty variable returns 0. A value too long for the buffer returns its needed
    // size, which is at least MAX_PATH. Both count as absent here.
    saved.present = length > 0 && length < MAX_PATH;
    saved.value.assign(value, saved.present ? length : 0);
    ::SetEnvironmentVariableW(saved.name, folder.c_str());
  }
}

// An absent variable is restored by deleting it, which is what the null value does.
PrivateTempFolder::~PrivateTempFolder() {
  for (const Saved& saved : saved_) {
    ::SetEnvironmentVariableW(saved.name, saved.present ? saved.value.c_str() : nullptr);
  }
}

// The trailing backslash makes "X" and "X\" behave alike; the recursive call passes names without
// one. Attributes are cleared before each deletion so read-only entries go too. Failures are
// ignored.
void DeleteTree(const std::wstring& folder) {
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  WIN32_FIND_DATAW data;
  // A missing folder makes FindFirstFileW fail; then only the final RemoveDirectoryW is tried, and
  // it fails silently.
  win::ScopedFindHandle find(::FindFirstFileW((base + L"*").c_str(), &data));
  if (find) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = base + name;
      ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      // Only real folders are entered. A folder that is a reparse point goes through
      // RemoveDirectoryW without being entered.
      if (folder && !link) {
        DeleteTree(full);
      } else if (folder) {
        ::RemoveDirectoryW(full.c_str());  // a link goes as a link, its target stays
      } else {
        ::DeleteFileW(full.c_str());
      }
    } while (::FindNextFileW(find.get(), &data));
  }
  ::SetFileAttributesW(base.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::RemoveDirectoryW(base.c_str());
}

namespace {

// `base` ends with a backslash, and `relative` is empty or ends with one. Only the directory bit
// is tested, so folder links are entered too.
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
  // Ordinal sort: a folder "a\" sorts before its own entries such as "a\b", since it is their
  // prefix.
  std::sort(tree.begin(), tree.end());
  return tree;
}

// CREATE_ALWAYS truncates an existing file. The share mode of 0 shuts out other openers while
// writing. True only when every byte was written.
bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  win::ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
         written == bytes.size();
}

std::string ReadBytes(const std::wstring& path, bool* found) {
  win::ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // `found` reports only the open: a file that opens but then fails to read gives empty bytes with
  // *found true, like an empty file.
  if (found) *found = file.valid();
  if (!file) return std::string();
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.get(), &size)) return std::string();
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // ReadFile is skipped for an empty file.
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

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolders(const std::wstring& folder) {
  // The search starts at index 3 to step over a drive root such as "C:\". "C:\a\b\" creates
  // "C:\a", then "C:\a\b", then the whole path. The result comes from the final attribute check,
  // so a folder that already exists gives true and a file at that path gives false.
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
  // The seed is scrambled by a multiplication modulo 2^32. Seed 0 starts at state 1, and equal
  // size and seed always give equal bytes.
  std::uint32_t state = seed * 2654435761u + 1;
  while (bytes.size() < size) {
    state = state * 1664525u + 1013904223u;
    // The top four bits decide each step. In 6 of 16 cases one byte is added, taken from bits 16
    // to 23. Otherwise a word chosen by bits 24 to 26 is appended.
    if ((state >> 28) < 6) {
      bytes.push_back(static_cast<char>(state >> 16));  // noise
    } else {
      bytes += kWords[(state >> 24) & 7];
    }
  }
  // The last word may go past `size`, so the result is cut back to exactly `size`.
  bytes.resize(size);
  return bytes;
}

bool WriteTree(const std::wstring& root, const Tree& tree) {
  bool written = true;
  for (const auto& file : tree) {
    const std::wstring path = root + file.first;
    // The folder part ends at the last backslash, inclusive: key "a\b.txt" makes root + "a\". A
    // key without a backslash makes `root` itself.
    MakeFolders(path.substr(0, path.find_last_of(L'\\') + 1));
    // WriteBytes comes first in the expression, so every file is still attempted after one has
    // failed.
    written = WriteBytes(path, file.second) && written;
  }
  return written;
}

Tree ReadTree(const std::wstring& root) {
  Tree tree;
  for (const std::wstring& relative : ListTree(root)) {
    // Folder entries are skipped, so an empty folder does not appear in the Tree.
    if (!relative.empty() && relative.back() == L'\\') continue;
    tree[relative] = ReadBytes(root + relative);
  }
  return tree;
}

}  // namespace testutil
