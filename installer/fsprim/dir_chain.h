#pragma once
// Creating a directory and every missing directory above it.

namespace setup {

// True when the directory exists afterwards (created now or before). Fails on a bare
// drive root and when a file stands where a directory should be; the last error says why.
bool MakeDirChain(const wchar_t* path);

}  // namespace setup
