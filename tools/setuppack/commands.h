#pragma once
// The packer's commands. Each answers the process exit code and prints what it did, or a
// message saying why it failed.

#include "command_line.h"

namespace setuppack {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the operation ran and failed
constexpr int kExitUsage = 2;   // the command line was wrong

int RunCombine(const CommandLine& line);
int RunExtract(const CommandLine& line);
int RunList(const CommandLine& line);
int RunImage(const CommandLine& line);
int RunUninstaller(const CommandLine& line);
int RunCatalog(const CommandLine& line);

}  // namespace setuppack
