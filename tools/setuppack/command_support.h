#pragma once
// Argument checks and messages shared by the packer's commands.

#include <string>

#include "command_line.h"

namespace setuppack {

// Prints "SetupPack <command>: <message>" to standard error; answers the exit code.
int Fail(const CommandLine& line, const std::wstring& message);
int UsageError(const CommandLine& line, const std::wstring& message);

// An absolute path (relative ones are taken from the current folder); empty when the
// result would not fit the installer's 260-character paths.
std::wstring AbsolutePath(const std::wstring& path);
// The same for a folder, with a trailing backslash.
std::wstring AbsoluteFolder(const std::wstring& path);

bool IsExistingFolder(const std::wstring& path);
bool IsExistingFile(const std::wstring& path);

// --method 1 or 2; false when it is missing or anything else.
bool ReadMethod(const CommandLine& line, int* method);

// --7z, else the 7z.dll beside SetupPack.exe.
std::wstring SevenZipDll(const CommandLine& line);

}  // namespace setuppack
