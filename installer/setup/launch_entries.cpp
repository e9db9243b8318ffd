/*
 * Wraps the install plug-in's launch-entry calls, first copying the folder into a PathBuffer and
 * doing nothing when that copy fails.
 */
#include "setup/launch_entries.h"

#include "setup/plugin_proxies.h"
#include "setup/setup_profile.h"
#include "util/path_buffer.h"

namespace setup {

void DestroyEntries(const wchar_t* folder, int kind) {
  PathBuffer copy;
  if (!copy.Assign(folder)) return;
  CHookraProxy hookra;
  hookra.DestroyQuickLaunchCC(kind, copy.c_str(), CSetupProfile::kLegacyClientExe);
  hookra.DestroyQuickLaunchCC(kind, copy.c_str(), CSetupProfile::kClientExe);
}

void CreateEntry(const wchar_t* folder, int kind) {
  PathBuffer copy;
  if (!copy.Assign(folder)) return;
  // Entries of this kind left for the legacy executable are removed too, before the current one is
  // created.
  DestroyEntries(copy.c_str(), kind);
  CHookraProxy hookra;
  hookra.CreateQuickLaunchCC(kind, copy.c_str(), CSetupProfile::kClientExe);
}

}  // namespace setup
