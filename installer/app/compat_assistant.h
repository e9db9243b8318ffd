#pragma once
// Keeps the Program Compatibility Assistant from interfering with the installation.

namespace setup {

// Runs "sc.exe" hidden ("stop PcaSvc" on version 6 and later, otherwise
// "config PcaSvc start=disabled") and waits for it. Errors are ignored.
void StopCompatibilityAssistant();

}  // namespace setup
