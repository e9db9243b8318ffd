#pragma once
// Folders that an installation step must never empty, whatever the registry claims the
// previous install folder to be.

namespace setup {

// True for a drive or share root, and for a folder that is, or contains, one of the
// well-known folders: Windows, the system folders, the program-files roots, the
// user-profile root and the current user's profile and data folders, the shared data
// folder. Compared case-insensitively after the path is made full and long. Also true
// for text that cannot be made a full path.
bool IsProtectedFolder(const wchar_t* folder);

}  // namespace setup
