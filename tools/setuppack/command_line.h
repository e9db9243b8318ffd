#pragma once
// The packer's command line: a command word, then options and positional arguments in
// any order. Options are "--name value" or bare flags.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace setuppack {

struct CommandLine {
  std::wstring command;
  std::map<std::wstring, std::wstring> values;  // "--method 2" -> {"method", "2"}
  std::set<std::wstring> flags;                 // "--password" -> {"password"}
  std::vector<std::wstring> positionals;
};

// `value_options` names the options that take a value; every other "--x" is a flag.
// False with `error` set for an option without its value or one given twice.
bool ParseCommandLine(int argc, wchar_t** argv, const std::set<std::wstring>& value_options,
                      CommandLine* line, std::wstring* error);

}  // namespace setuppack
