#include "scripted_fs.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace setup {
namespace testing_support {
namespace {

// Set by the constructor and cleared by the destructor; a second live instance would overwrite it,
// and destroying either one clears it for both.
ScriptedFs* g_active = nullptr;

// Non-zero times so that a record taken from a search is told apart from a cleared one.
constexpr FILETIME kEntryTime = {0x89ABCDEF, 0x01D00000};

// Text after the last backslash, or the whole key when there is none: "C:\a\b.txt" gives "b.txt".
std::wstring LastComponent(const std::wstring& key) {
  const std::size_t separator = key.find_last_of(L'\\');
  return separator == std::wstring::npos ? key : key.substr(separator + 1);
}

}  // namespace

// calls_ is declared before scope_, so the table is complete before scope_ installs it.
ScriptedFs::ScriptedFs(bool with_stream_enumeration)
    : calls_(MakeCalls(with_stream_enumeration)), scope_(calls_) {
  g_active = this;
}

ScriptedFs::~ScriptedFs() {
  EXPECT_EQ(0, open_searches()) << "a search was left open";
  g_active = nullptr;
}

// Setting attributes and deleting files go to stubs that fail the test. When stream enumeration is
// off, its two entries stay null, the way a platform without it would appear.
FsCalls ScriptedFs::MakeCalls(bool with_stream_enumeration) {
  FsCalls calls;
  calls.find_first_file = &ScriptedFs::SearchFirstFile;
  calls.find_close = &ScriptedFs::CloseSearch;
  calls.get_file_attributes = &ScriptedFs::ReadAttributes;
  calls.create_directory = &ScriptedFs::MakeDirectory;
  calls.set_file_attributes = &ScriptedFs::UnexpectedSetFileAttributes;
  calls.delete_file = &ScriptedFs::UnexpectedDeleteFile;
  calls.find_first_stream = with_stream_enumeration ? &ScriptedFs::FirstStream : nullptr;
  calls.find_next_stream = with_stream_enumeration ? &ScriptedFs::NextStream : nullptr;
  return calls;
}

// searchable is false, so a search by the root's own name fails while ReadAttributes still finds
// it.
void ScriptedFs::AddRoot(const std::wstring& path, bool listable) {
  Entry& entry = entries_[Key(path)];
  entry.attributes = FILE_ATTRIBUTE_DIRECTORY;
  entry.searchable = false;
  entry.listable = listable;
}

void ScriptedFs::AddDirectory(const std::wstring& path) {
  // Only the attributes are overwritten; an existing entry keeps its size and streams.
  entries_[Key(path)].attributes = FILE_ATTRIBUTE_DIRECTORY;
}

void ScriptedFs::AddFile(const std::wstring& path, std::uint64_t size) {
  Entry& entry = entries_[Key(path)];
  entry.attributes = FILE_ATTRIBUTE_ARCHIVE;
  entry.size = size;
}

void ScriptedFs::AddStream(const std::wstring& path, const std::wstring& name, std::uint64_t size) {
  // at() throws when the path was never added, so the file must be added before its streams.
  entries_.at(Key(path)).streams.push_back({name, size});
}

void ScriptedFs::FailStreams(const std::wstring& path, DWORD error) {
  entries_.at(Key(path)).stream_error = error;
}

void ScriptedFs::FailSearch(const std::wstring& path, DWORD error) {
  // Keyed by the raw text rather than Key, so "C:/x" and "C:\x" are different entries here.
  search_errors_[path] = error;
}

ScriptedFs& ScriptedFs::Active() {
  return *g_active;
}

// Example: "C:/dir//" becomes "C:\dir", and "C:\" becomes "C:". A lone "\" stays as it is because
// of the size check.
std::wstring ScriptedFs::Key(const std::wstring& path) {
  std::wstring key = path;
  for (wchar_t& c : key) {
    if (c == L'/') c = L'\\';
  }
  while (key.size() > 1 && key.back() == L'\\') key.pop_back();
  return key;
}

ScriptedFs::Entry* ScriptedFs::Find(const std::wstring& path) {
  const auto it = entries_.find(Key(path));
  return it == entries_.end() ? nullptr : &it->second;
}

HANDLE ScriptedFs::OpenSearch(const std::wstring& path) {
  // Handles count up from 0x1000 and are never reused within one instance.
  const HANDLE handle = reinterpret_cast<HANDLE>(next_handle_++);
  searches_[handle] = Search{path, 0};
  return handle;
}

HANDLE WINAPI ScriptedFs::SearchFirstFile(LPCWSTR path, LPWIN32_FIND_DATAW data) {
  ScriptedFs& fs = Active();
  const std::wstring text(path);
  // A scripted error is checked before the path is normalized or looked up.
  const auto forced = fs.search_errors_.find(text);
  if (forced != fs.search_errors_.end()) {
    ::SetLastError(forced->second);
    return INVALID_HANDLE_VALUE;
  }
  *data = WIN32_FIND_DATAW();
  data->ftCreationTime = data->ftLastAccessTime = data->ftLastWriteTime = kEntryTime;
  const std::wstring key = Key(text);
  // A pattern such as "C:\*" lists the folder with key "C:".
  if (key.size() >= 2 && key.compare(key.size() - 2, 2, L"\\*") == 0) {
    // Listing a directory: only roots are listed in these tests, and they show ".".
    const Entry* dir = fs.Find(key.substr(0, key.size() - 2));
    if (dir == nullptr || !dir->listable) {
      ::SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    // The "." entry always carries the read-only bit on top of the folder's own attributes.
    data->dwFileAttributes = dir->attributes | FILE_ATTRIBUTE_READONLY;
    std::wcscpy(data->cFileName, L".");
    return fs.OpenSearch(text);
  }
  const Entry* entry = fs.Find(key);
  if (entry == nullptr || !entry->searchable) {
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  data->dwFileAttributes = entry->attributes;
  // The 64-bit size is split into two halves: 5000 gives a high part of 0 and a low part of 5000.
  data->nFileSizeHigh = static_cast<DWORD>(entry->size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(entry->size);
  // At most MAX_PATH-1 characters are copied; the terminator comes from the zeroing done above.
  std::wcsncpy(data->cFileName, LastComponent(key).c_str(), MAX_PATH - 1);
  return fs.OpenSearch(text);
}

BOOL WINAPI ScriptedFs::CloseSearch(HANDLE handle) {
  ScriptedFs& fs = Active();
  if (fs.searches_.erase(handle) == 0) {
    ADD_FAILURE() << "closing a handle that is not an open search";
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ::SetLastError(ERROR_SUCCESS);  // clobbers the last error: callers must keep their own
  return TRUE;
}

DWORD WINAPI ScriptedFs::ReadAttributes(LPCWSTR path) {
  const Entry* entry = Active().Find(path);
  if (entry == nullptr) {
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  return entry->attributes;
}

BOOL WINAPI ScriptedFs::MakeDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  ScriptedFs& fs = Active();
  const std::wstring key = Key(path);
  const std::size_t separator = key.find_last_of(L'\\');
  DWORD error = ERROR_SUCCESS;
  // Outcomes, in order: the entry already exists; the key has no separator; the parent is missing.
  // Creating "C:\new" needs "C:".
  if (fs.Find(key) != nullptr) {
    error = ERROR_ALREADY_EXISTS;
  } else if (separator == std::wstring::npos || fs.Find(key.substr(0, separator)) == nullptr) {
    error = ERROR_PATH_NOT_FOUND;
  }
  // Each call is recorded, failed ones included, so tests can check the order of attempted
  // creations.
  fs.create_calls_.push_back({path, error == ERROR_SUCCESS});
  if (error != ERROR_SUCCESS) {
    ::SetLastError(error);
    return FALSE;
  }
  fs.AddDirectory(key);
  return TRUE;
}

BOOL WINAPI ScriptedFs::UnexpectedSetFileAttributes(LPCWSTR path, DWORD) {
  ADD_FAILURE() << "unexpected SetFileAttributesW";
  (void)path;
  ::SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

BOOL WINAPI ScriptedFs::UnexpectedDeleteFile(LPCWSTR path) {
  ADD_FAILURE() << "unexpected DeleteFileW";
  (void)path;
  ::SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

HANDLE WINAPI ScriptedFs::FirstStream(LPCWSTR path, STREAM_INFO_LEVELS level, LPVOID data,
                                      DWORD flags) {
  EXPECT_EQ(FindStreamInfoStandard, level);
  EXPECT_EQ(0u, flags);
  ScriptedFs& fs = Active();
  const Entry* entry = fs.Find(path);
  if (entry == nullptr || entry->stream_error != ERROR_SUCCESS) {
    ::SetLastError(entry == nullptr ? ERROR_FILE_NOT_FOUND : entry->stream_error);
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE handle = fs.OpenSearch(path);
  // For a file with no streams, NextStream leaves ERROR_HANDLE_EOF as the last error. Erasing the
  // search keeps open_searches balanced.
  if (!NextStream(handle, data)) {
    fs.searches_.erase(handle);  // a file without streams hands out no search
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

BOOL WINAPI ScriptedFs::NextStream(HANDLE handle, LPVOID data) {
  ScriptedFs& fs = Active();
  const auto search = fs.searches_.find(handle);
  if (search == fs.searches_.end()) {
    ADD_FAILURE() << "stream step on a handle that is not an open search";
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const Entry& entry = *fs.Find(search->second.path);
  // next_stream is the cursor; EOF once every scripted stream has been handed out.
  if (search->second.next_stream == entry.streams.size()) {
    ::SetLastError(ERROR_HANDLE_EOF);
    return FALSE;
  }
  const Stream& stream = entry.streams[search->second.next_stream++];
  auto* out = static_cast<WIN32_FIND_STREAM_DATA*>(data);
  out->StreamSize.QuadPart = static_cast<LONGLONG>(stream.size);
  // cStreamName holds MAX_PATH+36 characters, so this copy leaves room for the terminator.
  std::wcsncpy(out->cStreamName, stream.name.c_str(), MAX_PATH + 35);
  return TRUE;
}

}  // namespace testing_support
}  // namespace setup
