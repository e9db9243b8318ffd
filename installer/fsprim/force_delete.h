#pragma once
// Deleting a file even when it is read-only.

namespace setup {

// Clears the read-only attribute of a file (never of a directory), then deletes it.
// True when the file was deleted.
bool ForceDeleteFile(const wchar_t* path);

}  // namespace setup
