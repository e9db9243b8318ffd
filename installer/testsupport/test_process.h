#pragma once
// Runs a program to its end and collects what it wrote, for tests and benchmarks.

#include <windows.h>

#include <string>

namespace setup {
namespace testutil {

struct ProcessResult {
  bool started = false;
  DWORD exitCode = 0xFFFFFFFF;
  std::string output;  // what the program wrote to stdout and stderr
};

// Runs `commandLine` in `folder` and waits for it to end (at most `timeoutMs`; a program
// still running then is terminated and reported as exit code 0xFFFFFFFF). `stdinFile`,
// when not empty, becomes its standard input.
ProcessResult RunProcess(const std::wstring& commandLine, const std::wstring& folder,
                         const std::wstring& stdinFile = L"", DWORD timeoutMs = 120000);

// A path as one command-line argument, in double quotes. A folder loses its trailing
// backslash, which would escape the closing quote.
std::wstring QuotedArgument(std::wstring path);

}  // namespace testutil
}  // namespace setup
