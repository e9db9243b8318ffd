/*
 * Gives each test its own folder under the temporary folder, named from the process id and a
 * counter that is shared across the process, and removes it with everything in it both before use
 * and on destruction. The file helpers call the Win32 API directly. A test builds paths with Path,
 * writes with WriteBytes, reads back with ReadBytes, and compares the result with PatternBytes.
 */
#pragma once
// A fresh folder under the temporary folder for one test, removed with everything in it
// afterwards. Independent of the helpers under test, so a fault in them cannot hide.

#include <windows.h>

#include <string>
#include <vector>

namespace setup::test {

inline bool IsDot(const wchar_t* name) {
  // True only for "." and "..", so names such as ".hidden" or "..x" are still removed.
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

inline void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (IsDot(entry.cFileName)) continue;
      const std::wstring path = folder + L"\\" + entry.cFileName;
      ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Each nested call removes its own folder at its end, so children always go before their
        // parent.
        RemoveTree(path);
      } else {
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(folder.c_str());
}

class TestFolder {
 public:
  TestFolder() {
    // Together with the process id, this counter gives a distinct name to every folder of a run:
    // "workfiles_test_<pid>_1", then "_2", and so on. GetTempPathW ends with a backslash, so no
    // separator is added here.
    static int serial = 0;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"workfiles_test_" + std::to_wstring(::GetCurrentProcessId()) +
            L"_" + std::to_wstring(++serial);
    // Clears anything left behind by an earlier process that had the same id.
    RemoveTree(path_);
    ::CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TestFolder() { RemoveTree(path_); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // "<folder>\<relative>"; the folder itself (no trailing backslash) for an empty one.
  std::wstring Path(const std::wstring& relative = L"") const {
    return relative.empty() ? path_ : path_ + L"\\" + relative;
  }

 private:
  std::wstring path_;
};

inline bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

inline bool WriteBytes(const std::wstring& path, const std::vector<char>& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // For an empty vector WriteFile is skipped, so ok is true and written 0 equals size 0.
  // CREATE_ALWAYS leaves an empty file.
  const BOOL ok = bytes.empty() || ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                                               &written, nullptr);
  ::CloseHandle(file);
  return ok && written == bytes.size();
}

// Empty vector for a missing file; `found` tells the two apart.
inline std::vector<char> ReadBytes(const std::wstring& path, bool* found = nullptr) {
  std::vector<char> bytes;
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (found) *found = file != INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size;
  ::GetFileSizeEx(file, &size);
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty())
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  ::CloseHandle(file);
  // Trims to what ReadFile actually delivered, so a short or failed read gives fewer bytes rather
  // than zero padding.
  bytes.resize(read);
  return bytes;
}

// Bytes that differ from chunk to chunk, so a misplaced chunk shows.
inline std::vector<char> PatternBytes(size_t size, unsigned seed = 7) {
  std::vector<char> bytes(size);
  unsigned value = seed;
  for (char& byte : bytes) {
    value = value * 1103515245u + 12345u;
    // Takes bits 16 to 23 of the state, because the low bits of this recurrence cycle with a short
    // period.
    byte = static_cast<char>(value >> 16);
  }
  return bytes;
}

}  // namespace setup::test
