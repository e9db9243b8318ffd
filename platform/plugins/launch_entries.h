#pragma once
// Launch entries of an installed program, by kind bit:
//   1  a shortcut on the all-users desktop
//   2  a shortcut in the all-users start menu's programs
//   4  a shortcut in the user's Quick Launch bar
//   8  a start-up entry: a value of the machine's "Run" key
// Each entry is named after the executable without its extension ("Lumeno.exe" gives
// "Lumeno.lnk" and the "Run" value "Lumeno") and starts folder + executable.

namespace plugins {

// Creates the entries of every kind bit set in `kind` (other bits are ignored), replacing
// earlier ones of the same name. Answers how many were made.
int CreateLaunchEntries(int kind, const wchar_t* folder, const wchar_t* exe_name);

// Removes the entries named after `exe_name` for every kind bit set in `kind`, wherever
// they point. Answers how many were removed.
int DestroyLaunchEntries(int kind, const wchar_t* exe_name);

}  // namespace plugins
