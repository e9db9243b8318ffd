/*
 * Resolves a path to a PathEntryInfo by one of three routes. A path with a stream colon is
 * answered by enumerating the data streams of its base. An ordinary path is answered by a single
 * find-first search. A search that fails with a not-found style error falls back to root handling
 * for "\", drive roots and share roots. Every platform call goes through the table from
 * CurrentFsCalls, and TableSearch closes handles through that same table. Failure is false with
 * the last error set by the step that failed.
 */
#include "fsprim/path_entry.h"

#include <cwchar>
#include <string_view>

#include "fsprim/fs_calls.h"
#include "fsprim/path_roots.h"

namespace setup {
namespace {

constexpr std::wstring_view kDataSuffix = L":$DATA";

// A file or stream search closed through the table that opened it (scripted tables hand
// out handles that only they understand). Keeps the last error across the close.
class TableSearch {
 public:
  explicit TableSearch(const FsCalls& calls, HANDLE handle = INVALID_HANDLE_VALUE)
      : calls_(calls), handle_(handle) {}
  TableSearch(const TableSearch&) = delete;
  TableSearch& operator=(const TableSearch&) = delete;
  ~TableSearch() { Reset(INVALID_HANDLE_VALUE); }

  // Both null and INVALID_HANDLE_VALUE count as no open search, so the destructor closes nothing
  // for either.
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

  void Reset(HANDLE handle) {
    if (valid()) {
      // Saved so that closing a search after a failure does not overwrite the error the caller is
      // about to read.
      const DWORD error = ::GetLastError();
      calls_.find_close(handle_);
      ::SetLastError(error);
    }
    handle_ = handle;
  }

 private:
  const FsCalls& calls_;
  HANDLE handle_;
};

// Walks the data streams of one path.
class StreamEnumeration {
 public:
  enum class Step { kStream, kEnd, kError };

  StreamEnumeration(const FsCalls& calls, const wchar_t* path)
      : calls_(calls), path_(path), search_(calls) {}

  // The first call opens the search and fills `data` with the first stream; later calls advance
  // it. kEnd and kError both close the search.
  Step Next(WIN32_FIND_STREAM_DATA* data) {
    if (!started_) {
      started_ = true;
      if (calls_.find_first_stream == nullptr) return NotImplemented();
      ::SetLastError(ERROR_SUCCESS);
      search_.Reset(calls_.find_first_stream(path_, FindStreamInfoStandard, data, 0));
      if (search_.valid()) return Step::kStream;
      // A file without any stream reports "end" on the very first call.
      return ::GetLastError() == ERROR_HANDLE_EOF ? Step::kEnd : Step::kError;
    }
    if (calls_.find_next_stream == nullptr) return NotImplemented();
    if (calls_.find_next_stream(search_.get(), data)) return Step::kStream;
    const Step step = ::GetLastError() == ERROR_HANDLE_EOF ? Step::kEnd : Step::kError;
    search_.Reset(INVALID_HANDLE_VALUE);
    return step;
  }

 private:
  // Reports a missing stream entry point as an error whose last error is
  // ERROR_CALL_NOT_IMPLEMENTED.
  static Step NotImplemented() {
    ::SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return Step::kError;
  }

  const FsCalls& calls_;
  const wchar_t* path_;
  TableSearch search_;
  bool started_ = false;
};

// ASCII letters are folded directly ('q' becomes 'Q'), other ASCII is returned unchanged, and only
// non-ASCII characters reach CharUpperW.
wchar_t FoldCase(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - L'a' + L'A');
  if (c < 0x80) return c;
  // With a zero high word CharUpperW converts the character itself, not a buffer.
  const LPWSTR upper = ::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)));
  return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(upper));
}

// Equal lengths are required before comparing, so ":$data" matches ":$DATA" but ":s" never matches
// ":s:$DATA".
bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

void FillFromFindData(const WIN32_FIND_DATAW& data, PathEntryInfo* info) {
  // The two 32-bit halves are joined, e.g. high 1 and low 5 give 4294967301.
  info->size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  info->creation_time = data.ftCreationTime;
  info->last_access_time = data.ftLastAccessTime;
  info->last_write_time = data.ftLastWriteTime;
  info->attributes = data.dwFileAttributes;
  info->is_alt_stream = false;
  info->name = data.cFileName;
}

bool IsDirectoryAttributes(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool LookupStream(std::wstring_view path, std::size_t colon, PathEntryInfo* info) {
  // `wanted` keeps the colon, e.g. "f.txt:s" splits into base "f.txt" and wanted ":s", which
  // becomes ":s:$DATA" since 2 is not longer than 6.
  const std::wstring base(path.substr(0, colon));
  std::wstring wanted(path.substr(colon));
  // "name:stream" and "name:stream:$DATA" both name the data stream.
  if (wanted.size() <= kDataSuffix.size() ||
      !EqualIgnoringCase(std::wstring_view(wanted).substr(wanted.size() - kDataSuffix.size()),
                         kDataSuffix)) {
    wanted += kDataSuffix;
  }

  // The drive itself carries the stream and cannot be looked up as a file.
  if (IsBareDrive(base)) {
    info->Clear();
    // Only a two-character base is copied into the name; the stream name is appended to it later.
    if (base.size() == 2) info->name = base;
  } else if (!LookupPathEntry(base.c_str(), info)) {
    return false;
  }
  // The record now describes a stream rather than its base, so the directory and reparse flags are
  // dropped and the size waits for the stream's own.
  info->attributes &= ~DWORD{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT};
  info->size = 0;

  StreamEnumeration streams(CurrentFsCalls(), base.c_str());
  WIN32_FIND_STREAM_DATA data;
  for (;;) {
    switch (streams.Next(&data)) {
      case StreamEnumeration::Step::kError:
        return false;
      case StreamEnumeration::Step::kEnd:
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
      case StreamEnumeration::Step::kStream:
        break;
    }
    std::wstring_view name(data.cStreamName);
    if (!EqualIgnoringCase(name, wanted)) continue;
    // Drop ":$DATA" from a named stream; the main stream "::$DATA" keeps its full form.
    if (name.size() > kDataSuffix.size() + 1) name.remove_suffix(kDataSuffix.size());
    info->name.append(name);
    info->size = static_cast<std::uint64_t>(data.StreamSize.QuadPart);
    info->is_alt_stream = true;
    return true;
  }
}

// Lists "path\*": when the first entry is ".", its find data describes the share root itself.
// Otherwise a successful listing or directory attributes are enough to build a bare directory
// record named after the share.
bool LookupShareRoot(const FsCalls& calls, const wchar_t* path, std::wstring_view share,
                     PathEntryInfo* info) {
  const std::wstring pattern = std::wstring(path) + L"\\*";
  WIN32_FIND_DATAW data;
  bool listed;
  {
    // The block closes the search right after the first entry; only the copied find data is read
    // afterwards.
    const TableSearch search(calls, calls.find_first_file(pattern.c_str(), &data));
    listed = search.valid();
  }
  if (listed && std::wcscmp(data.cFileName, L".") == 0) {
    FillFromFindData(data, info);
    info->name.assign(share);
    return true;
  }
  const DWORD attributes = calls.get_file_attributes(path);
  if (!listed && !IsDirectoryAttributes(attributes)) return false;
  info->Clear();
  info->attributes =
      attributes == INVALID_FILE_ATTRIBUTES ? DWORD{FILE_ATTRIBUTE_DIRECTORY} : attributes;
  info->name.assign(share);
  return true;
}

// Roots that a file search cannot see: "\", drive roots and share roots.
bool LookupRoot(const FsCalls& calls, const wchar_t* path, PathEntryInfo* info) {
  const std::wstring_view view(path);
  // A lone separator is accepted only if its attributes show a directory.
  if (view.size() == 1 && IsPathSeparator(view[0])) {
    const DWORD attributes = calls.get_file_attributes(path);
    if (!IsDirectoryAttributes(attributes)) return false;
    info->Clear();
    info->attributes = attributes;
    return true;
  }
  if (IsDriveRoot(view)) {
    const DWORD attributes = calls.get_file_attributes(path);
    if (!IsDirectoryAttributes(attributes)) return false;
    info->Clear();
    info->attributes = attributes;
    // The name is the two drive characters that follow any long-path prefix.
    info->name.assign(view.substr(LongPathPrefixLength(view), 2));
    return true;
  }
  std::wstring_view share;
  if (ParseShareRoot(view, &share)) return LookupShareRoot(calls, path, share, info);
  return false;
}

// Errors a plain search gives for a root it cannot list; any other error ends the lookup at once.
bool IsRootCandidateError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return true;
    default:
      return false;
  }
}

}  // namespace

void PathEntryInfo::Clear() {
  size = 0;
  creation_time = {};
  last_access_time = {};
  last_write_time = {};
  attributes = 0;
  is_alt_stream = false;
  name.clear();
}

bool LookupPathEntry(const wchar_t* path, PathEntryInfo* info) {
  const std::size_t colon = FindStreamColon(path);
  if (colon != std::wstring_view::npos) return LookupStream(path, colon, info);

  const FsCalls& calls = CurrentFsCalls();
  WIN32_FIND_DATAW data;
  {
    const TableSearch search(calls, calls.find_first_file(path, &data));
    if (search.valid()) {
      FillFromFindData(data, info);
      return true;
    }
  }
  // Captured before LookupRoot's platform calls can overwrite it.
  const DWORD error = ::GetLastError();
  if (!IsRootCandidateError(error)) return false;
  if (LookupRoot(calls, path, info)) return true;
  // A root that is not there reports why the plain search failed.
  ::SetLastError(error);
  return false;
}

}  // namespace setup
