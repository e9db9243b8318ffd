#pragma once
// The install folder the wizard engine answers is copied to, registered and started from
// by an elevated process: only a full path qualifies, never one that the current
// directory or the program search path would complete.

namespace setup {

// True for "<drive letter>:\..." and for "\\server\share\..." paths.
bool IsFullInstallFolder(const wchar_t* folder);

}  // namespace setup
