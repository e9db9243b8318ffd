#pragma once
// Pure text helpers over installer paths (no file-system access).

namespace setup {

// The length of a path held in a kMaxPathChars buffer (not counted past it), as the
// length arguments of the file-system helpers take it.
int PathLength(const wchar_t* path);

// Appends "\" when the path ends in neither "\" nor "/" and its length is below
// capacity - 1. 1 when the path ends in a separator afterwards.
int AddTrailingBackslash(wchar_t* path, int capacity);

// out = the text before the last component, separator included ("C:\a\b.txt" -> "C:\a\").
// `out` holds kMaxPathChars characters.
int FolderPart(const wchar_t* path, wchar_t* out);

// out = the last component of the path, a trailing backslash ignored. Answers whether a
// folder part stood in front of it.
int FileNamePart(const wchar_t* path, wchar_t* out, int capacity);

// out = what follows the first occurrence of `root` in `full_path` (at most 259
// characters); 0 when `root` does not occur.
int RelativePart(const wchar_t* full_path, const wchar_t* root, wchar_t* out);

// The path in the system's ANSI code page, into kMaxPathChars bytes. 1 on success.
int WideToAnsiPath(const wchar_t* path, char* out);

}  // namespace setup
