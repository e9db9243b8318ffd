#pragma once
// A link to a folder for tests of deletion walks, removed when the object goes (declare it
// after the temporary folder it lives in). Windows makes it with CreateSymbolicLinkW
// (unprivileged where the system allows). Wine answers that call without making a link,
// but shows a host symbolic link to a folder as a folder link (directory and reparse
// point): there the link is made and removed by the host's own ln and rm.

#include <windows.h>

#include <string>

#include "testutil/test_process.h"

namespace testutil {

class FolderLink {
 public:
  FolderLink(const std::wstring& link, const std::wstring& target) : link_(link) {
    ::CreateSymbolicLinkW(link.c_str(), target.c_str(),
                          SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* unprivileged */);
    if (made()) return;
    const std::string host_link = UnixPath(link);
    const std::string host_target = UnixPath(target);
    if (host_link.empty() || host_target.empty() ||
        (host_link + host_target).find(' ') != std::string::npos) {
      return;
    }
    host_link_ = host_link;
    RunHostTool(L"ln", L"-s " + Wide(host_target) + L" " + Wide(host_link_));
    WaitFor(true);
  }

  ~FolderLink() {
    if (!host_link_.empty()) {
      RunHostTool(L"rm", L"-f " + Wide(host_link_));
      WaitFor(false);
    } else {
      ::RemoveDirectoryW(link_.c_str());
    }
  }

  FolderLink(const FolderLink&) = delete;
  FolderLink& operator=(const FolderLink&) = delete;

  // Whether the system shows a folder link at the path.
  bool made() const {
    const DWORD attributes = ::GetFileAttributesW(link_.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  }

 private:
  // Wine's own path conversions; empty on Windows.
  static std::string UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto to_unix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (to_unix == nullptr) return std::string();
    char* converted = to_unix(path.c_str());
    if (converted == nullptr) return std::string();
    std::string result = converted;
    ::HeapFree(::GetProcessHeap(), 0, converted);
    return result;
  }

  static std::wstring Wide(const std::string& host_path) {
    return std::wstring(host_path.begin(), host_path.end());
  }

  // Wine answers for a host program at once, without waiting for it or knowing its exit
  // code: what it does shows on disk a little later.
  void WaitFor(bool present) const {
    const DWORD start = ::GetTickCount();
    while (exists() != present && ::GetTickCount() - start < 30000) ::Sleep(10);
  }

  bool exists() const { return ::GetFileAttributesW(link_.c_str()) != INVALID_FILE_ATTRIBUTES; }

  // Wine starts host programs given by their path on the host's drive. It passes quotes
  // through to them, so the paths go unquoted (the test folders hold no spaces).
  static void RunHostTool(const wchar_t* tool, const std::wstring& arguments) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    RunProcess(std::wstring(L"Z:\\bin\\") + tool + L" " + arguments, temp, L"", 30000);
  }

  std::wstring link_;
  std::string host_link_;
};

}  // namespace testutil
