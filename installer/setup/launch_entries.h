#pragma once
// Launch entries, kept by the install plug-in and addressed by kind. Callers make the
// folder holding the plug-in (the staging folder) current around these calls.

namespace setup {

enum LaunchEntryKind {
  kEntryKind1 = 1,        // chosen in the wizard
  kEntryKindAlways = 2,   // always created
  kEntryKind4 = 4,        // chosen in the wizard
  kEntryKindAutorun = 8,  // the wizard's autorun choice
};

// Removes the entries of `kind` made for the legacy and the current client executable.
void DestroyEntries(const wchar_t* folder, int kind);

// DestroyEntries, then an entry of `kind` for the current client executable.
void CreateEntry(const wchar_t* folder, int kind);

}  // namespace setup
