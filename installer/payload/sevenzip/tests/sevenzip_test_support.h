#pragma once
// Helpers for tests and benchmarks that work with real archives: the real 7z.dll and
// 7z.exe beside the running program.

#include <string>
#include <vector>

#include "testutil/test_files.h"
#include "testutil/test_process.h"

namespace testutil {

std::wstring SevenZipDllPath();
std::wstring SevenZipExePath();

// Runs the real 7z.exe beside the program with `arguments` (its messages in UTF-8), for at
// most `timeout_ms`.
ProcessResult RunSevenZipTool(const std::wstring& arguments, const std::wstring& folder,
                              const std::wstring& stdin_file = L"", DWORD timeout_ms = 120000);

// The item paths of a "7z l -slt" listing, in the listed order.
std::vector<std::string> ListedItemPaths(const std::string& listing);

}  // namespace testutil
