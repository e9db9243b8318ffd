#pragma once
// Whole-file and appending I/O for work files and payloads. Sizes are 32-bit at most:
// payloads and the files inside them stay below 4 GiB.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace setup {

// Writes every byte at the file's current position; false on a failed or short write.
bool WriteAll(HANDLE file, const void* data, std::size_t size);

// Reads exactly `size` bytes at `offset`; false on a failed or short read.
bool ReadExactlyAt(HANDLE file, std::uint64_t offset, void* data, std::size_t size);

// Reads an existing file whole (never creates one). False when it cannot be read, holds
// 4 GiB or more, or does not fit in memory.
bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>* bytes);

// Makes the file hold exactly `size` bytes of `data`, creating it and its folders.
bool WriteWholeFile(const wchar_t* path, const void* data, std::size_t size);

// Appends the whole of `source` at the end of `destination`; `appended` receives the
// number of bytes written even when the copy stops early.
bool AppendFileTo(HANDLE destination, const wchar_t* source, std::uint64_t* appended);

// Copies `length` bytes of `source` from `offset` on to the current position of
// `destination`, in large blocks; false on a failed or short read or write.
bool CopyRange(HANDLE source, std::uint64_t offset, std::uint64_t length, HANDLE destination);

// Size of an existing file; false when it cannot be opened.
bool FileSize(const wchar_t* path, std::uint64_t* size);

// Copies `source` over `destination` (created with its folders, or cut to the copy's
// length) in large blocks, so a file of any size passes through a fixed buffer. False
// unless the destination ends up holding exactly the source's bytes.
bool CopyFileChecked(const wchar_t* source, const wchar_t* destination);

}  // namespace setup
