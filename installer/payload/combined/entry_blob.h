#pragma once
// Making one entry's blob for the data area, by method: the file's bytes as they are
// (method 1) or a one-item 7z archive holding the file under the entry's name (method 2).

namespace setup {

// Writes the blob of `source` to the work file `blob`. False when the blob could not be
// made whole (an unreadable source, a failed archive).
bool MakeEntryBlob(int method, const wchar_t* source, const wchar_t* name, const wchar_t* blob,
                   const wchar_t* seven_zip_path);

}  // namespace setup
