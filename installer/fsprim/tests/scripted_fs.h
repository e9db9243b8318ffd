#pragma once
// An in-memory file system behind the FsCalls table, for what Wine cannot provide:
// network shares, named data streams, roots that a file search cannot see, and a
// platform without stream enumeration. Paths are matched after turning '/' into '\' and
// dropping trailing separators, so "C:\" and "C:" are the same entry.

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fsprim/fs_calls.h"

namespace setup {
namespace testing_support {

class ScriptedFs {
 public:
  struct CreateCall {
    std::wstring path;
    bool succeeded;
  };

  // Installs itself as the table in force until destroyed.
  explicit ScriptedFs(bool with_stream_enumeration = true);
  ~ScriptedFs();
  ScriptedFs(const ScriptedFs&) = delete;
  ScriptedFs& operator=(const ScriptedFs&) = delete;

  // A directory that a file search cannot return by name (drive and share roots). When
  // `listable`, searching "<root>\*" yields ".".
  void AddRoot(const std::wstring& path, bool listable);
  void AddDirectory(const std::wstring& path);
  void AddFile(const std::wstring& path, std::uint64_t size);
  // `name` as the platform reports it, e.g. "::$DATA" or ":s:$DATA".
  void AddStream(const std::wstring& path, const std::wstring& name, std::uint64_t size);
  // Stream enumeration of `path` fails at once with `error`.
  void FailStreams(const std::wstring& path, DWORD error);
  // A search for `path` (and only that text) fails with `error` instead of the default
  // ERROR_FILE_NOT_FOUND.
  void FailSearch(const std::wstring& path, DWORD error);

  const std::vector<CreateCall>& create_calls() const { return create_calls_; }
  // Searches handed out and not closed yet.
  int open_searches() const { return static_cast<int>(searches_.size()); }

 private:
  struct Stream {
    std::wstring name;
    std::uint64_t size;
  };
  struct Entry {
    DWORD attributes = 0;
    std::uint64_t size = 0;
    bool searchable = true;
    bool listable = false;
    DWORD stream_error = ERROR_SUCCESS;
    std::vector<Stream> streams;
  };
  struct Search {
    std::wstring path;
    std::size_t next_stream = 0;
  };

  static FsCalls MakeCalls(bool with_stream_enumeration);
  static ScriptedFs& Active();
  static HANDLE WINAPI SearchFirstFile(LPCWSTR path, LPWIN32_FIND_DATAW data);
  static BOOL WINAPI CloseSearch(HANDLE handle);
  static DWORD WINAPI ReadAttributes(LPCWSTR path);
  static BOOL WINAPI MakeDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES);
  static BOOL WINAPI UnexpectedSetFileAttributes(LPCWSTR path, DWORD);
  static BOOL WINAPI UnexpectedDeleteFile(LPCWSTR path);
  static HANDLE WINAPI FirstStream(LPCWSTR path, STREAM_INFO_LEVELS, LPVOID data, DWORD);
  static BOOL WINAPI NextStream(HANDLE handle, LPVOID data);

  static std::wstring Key(const std::wstring& path);
  Entry* Find(const std::wstring& path);
  HANDLE OpenSearch(const std::wstring& path);

  FsCalls calls_;
  ScopedFsCallsForTesting scope_;
  std::map<std::wstring, Entry> entries_;
  std::map<std::wstring, DWORD> search_errors_;
  std::map<HANDLE, Search> searches_;
  std::uintptr_t next_handle_ = 0x1000;
  std::vector<CreateCall> create_calls_;
};

}  // namespace testing_support
}  // namespace setup
