#pragma once
// Where the elevated installer lets the system look for libraries. A program started from
// a download folder must not pick up a library someone left beside it, so the default
// search is narrowed to the system folder at start-up, and the libraries the installer
// loads itself are named by full path.

#include <windows.h>

namespace setup {

// Narrows the process's default library search to the system folder. False on systems
// that cannot narrow it (the call is missing there); nothing changes then.
bool RestrictLibrarySearchToSystemFolder();

// Loads the library at the full path `path`, letting its own dependencies come from its
// folder and the system folder only where the system can be told so; older systems get
// the search that starts in the library's folder.
HMODULE LoadLibraryWithItsFolder(const wchar_t* path);

}  // namespace setup
