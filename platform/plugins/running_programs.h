#pragma once
// Stopping the programs that run from an install folder, so that its files can be
// replaced or removed.

namespace plugins {

enum class ProgramSet {
  kClient,     // the client's own executables ("Lumeno.exe", "ZorqClient.exe")
  kAuxiliary,  // every other program
};

// Ends the programs of `which` whose image lies inside `folder` (subfolders included) and
// waits for each to be gone. Never ends the calling process. Refuses drive roots and
// folders that are or contain the Windows, program-files or user-profile folders, where
// "inside the folder" would mean unrelated programs. Answers how many were ended.
int EndProgramsInFolder(const wchar_t* folder, ProgramSet which);

}  // namespace plugins
