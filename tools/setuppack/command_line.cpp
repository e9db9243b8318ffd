/*
 * Splits argv into a command word, "--name value" options, bare "--name" flags and positionals in
 * one pass that skips argv[0]. The first word that is not an option becomes the command, so
 * options may come before it, and "--" alone or single-dash words fall through to command or
 * positionals.
 */
#include "command_line.h"

namespace setuppack {

bool ParseCommandLine(int argc, wchar_t** argv, const std::set<std::wstring>& value_options,
                      CommandLine* line, std::wstring* error) {
  *line = CommandLine();
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    if (argument.size() > 2 && argument.compare(0, 2, L"--") == 0) {
      const std::wstring name = argument.substr(2);
      if (value_options.count(name) == 0) {
        line->flags.insert(name);
        continue;
      }
      if (i + 1 >= argc) {
        *error = L"option " + argument + L" needs a value";
        return false;
      }
      // The next argument is taken as the value whatever it looks like: "--method --7z" sets
      // method to "--7z".
      if (!line->values.emplace(name, argv[++i]).second) {
        *error = L"option " + argument + L" is given twice";
        return false;
      }
    } else if (line->command.empty()) {
      line->command = argument;
    } else {
      line->positionals.push_back(argument);
    }
  }
  return true;
}

}  // namespace setuppack
