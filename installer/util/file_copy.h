#pragma once
// Copying one file while keeping the window responsive. Both copies answer 1 for any
// non-missing arguments, even when nothing could be copied: callers that need certainty
// check the destination themselves.

namespace setup {

// 1024 bytes at a time, dispatching pending window messages after each chunk.
int CopyFileChunked(const wchar_t* source, const wchar_t* destination);

// Through two file mappings; falls back to CopyFileChunked when any step fails (an empty
// source always does, since an empty file cannot be mapped).
int CopyFileMapped(const wchar_t* source, const wchar_t* destination);

}  // namespace setup
