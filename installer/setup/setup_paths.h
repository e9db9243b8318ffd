#pragma once
// The installer's well-known folders: the per-user setup folder under the local
// application data, the user-interface folder inside it, 7z.dll there, the staging folder
// that receives the client's files, and the uninstaller image. Folders end with a
// backslash and are created when computed.
//
// Every operation takes an output buffer and its capacity in characters and answers 1 on
// success, 0 on failure (also for an absent buffer or a capacity of 0 or less).

#include "util/path_length.h"

namespace setup {

class CSetupPaths {
 public:
  // The one process-wide object, made on first use.
  static CSetupPaths& Instance();

  CSetupPaths(const CSetupPaths&) = delete;
  CSetupPaths& operator=(const CSetupPaths&) = delete;

  // "<local application data>\Lumeno\Setup\".
  int GetSetupFolder(wchar_t* out, int capacity) const;
  // Setup folder + "InstUIEngine\".
  int GetUIEngineFolder(wchar_t* out, int capacity) const;
  // User-interface folder + "7z.dll".
  int GetSevenZipPath(wchar_t* out, int capacity) const;
  // The running executable.
  int GetSelfPath(wchar_t* out, int capacity) const;
  // "Uninst.exe" beside the running executable when it exists, else the executable.
  int GetUninstallerImage(wchar_t* out, int capacity) const;

  // Setup folder + "PreInst\", emptied first when left over. When it cannot be removed
  // (a file in it is in use), "PreInst1\" to "PreInst99\" are tried the same way. The
  // chosen folder exists afterwards and is remembered for GetStagingFolder.
  int PrepareStagingFolder(wchar_t* out, int capacity);
  // The folder of the last successful PrepareStagingFolder; empty text before that.
  int GetStagingFolder(wchar_t* out, int capacity) const;

 private:
  CSetupPaths() = default;

  wchar_t staging_folder_[kMaxPathChars] = {};
};

}  // namespace setup
