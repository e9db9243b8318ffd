/*
 * Finds the real 7z.dll and 7z.exe in the program's folder, runs the tool with UTF-8 console
 * output, and picks the item paths out of its technical listing.
 */
#include "payload/sevenzip/tests/sevenzip_test_support.h"

#include <sstream>

namespace testutil {

std::wstring SevenZipDllPath() {
  return ProgramFolder() + L"7z.dll";
}

std::wstring SevenZipExePath() {
  return ProgramFolder() + L"7z.exe";
}

ProcessResult RunSevenZipTool(const std::wstring& arguments, const std::wstring& folder,
                              const std::wstring& stdin_file, DWORD timeout_ms) {
  // The tool path is quoted so a folder with spaces stays one argument, and the UTF-8 switch is
  // always appended after the caller's arguments.
  return RunProcess(L"\"" + SevenZipExePath() + L"\" " + arguments + L" -sccUTF-8", folder,
                    stdin_file, timeout_ms);
}

std::vector<std::string> ListedItemPaths(const std::string& listing) {
  std::vector<std::string> paths;
  std::istringstream lines(listing);
  std::string line;
  bool in_items = false;  // the first "Path = " names the archive itself
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The dashed line ends the archive's own header block, so only "Path = " lines after it are
    // items.
    if (line == "----------") in_items = true;
    if (in_items && line.compare(0, 7, "Path = ") == 0) paths.push_back(line.substr(7));
  }
  return paths;
}

}  // namespace testutil
