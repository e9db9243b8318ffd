#pragma once
// Removing the files of an earlier installation before the new ones are copied. The
// uninstall catalog (from "Uninst.exe" beside the running executable, else from the
// running installer itself) says which files to delete; without one the earlier folder
// is emptied. Nothing outside the earlier folder is ever touched.

#include "setup/file_free_event_notify.h"

namespace setup {

// `previous_folder`: the earlier install folder (its first `length` characters), ending
// with a backslash. `sink` hears of every file before it is deleted; it may be null.
// 1 when it ran; 0 for an absent or empty folder, and then nothing happens. A drive
// root, a well-known system folder or a bare folder name loses nothing (answer 1).
//
// With a catalog: every listed file below the folder is deleted, then every folder below
// the top that directly holds a listed file is cleared and removed. Records whose path is
// empty, absolute, carries a drive or stream, or has a "." or ".." component are skipped.
// Without one: every file but "Uninst.exe" is deleted, then the folder is emptied
// completely (it stays itself).
int RemovePreviousInstallation(const wchar_t* previous_folder, int length,
                               IFileFreeEventNotify* sink);

}  // namespace setup
