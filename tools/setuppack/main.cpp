// SetupPack: the build engineer's packer. Packs folders into combined files and
// installer images and reads them back, over the installer's own payload code.

#include <windows.h>

#include <exception>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#include "command_line.h"
#include "command_support.h"
#include "commands.h"
#include "console_output.h"

namespace setuppack {
namespace {

// Printed to standard output for help, and to standard error after a parse error or an unknown
// command.
constexpr wchar_t kUsage[] =
    L"Usage: SetupPack COMMAND [options]\n"
    L"  combine --method 1|2 FOLDER FILE      pack FOLDER into the combined file FILE\n"
    L"  extract --method 1|2 FILE FOLDER      restore a combined file into FOLDER\n"
    L"  list --method 1|2 FILE                header and records, without restoring\n"
    L"  image --ui FOLDER --client FOLDER [--password] IMAGE\n"
    L"      put \"UIENGINE\" (method 1), \"ARCHIVER\" (method 2) and an empty \"STORAGE\"\n"
    L"      into an installer image; --password encrypts the \"ARCHIVER\" payload archive\n"
    L"      with the installer's password, names included\n"
    L"  uninstaller --installed FOLDER IMAGE\n"
    L"      turn IMAGE, a copy of the installer, into an uninstaller image whose\n"
    L"      \"ARCHIVER\" holds the uninstall catalog of FOLDER\n"
    L"  catalog FILE                          print the records of an uninstall catalog\n"
    L"Method 2 and images need 7z.dll: beside SetupPack.exe, or --7z PATH.\n"
    L"Exit code: 0 done, 1 the operation failed, 2 the command line is wrong.\n";

// One row per command: its handler plus the value options and flags it accepts. Any other option
// given with that command is a usage error.
struct Command {
  const wchar_t* name;
  int (*run)(const CommandLine&);
  std::set<std::wstring> values;
  std::set<std::wstring> flags;
};

// A linear search of a static table; answers null for an unknown name.
const Command* FindCommand(const std::wstring& name) {
  static const Command commands[] = {
      {L"combine", RunCombine, {L"method", L"7z"}, {}},
      {L"extract", RunExtract, {L"method", L"7z"}, {}},
      {L"list", RunList, {L"method", L"7z"}, {}},
      {L"image", RunImage, {L"ui", L"client", L"7z"}, {L"password"}},
      {L"uninstaller", RunUninstaller, {L"installed", L"7z"}, {}},
      {L"catalog", RunCatalog, {}, {}},
  };
  for (const Command& command : commands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

int Run(int argc, wchar_t** argv) {
  // The union of every command's value options, so "--method 1" always takes its value while
  // parsing. Whether the option applies to the command is checked later.
  const std::set<std::wstring> value_options = {L"method", L"7z", L"ui", L"client", L"installed"};
  CommandLine line;
  std::wstring error;
  if (!ParseCommandLine(argc, argv, value_options, &line, &error)) {
    PrintError(L"SetupPack: " + error + L"\n" + kUsage);
    return kExitUsage;
  }
  // Help is checked before the command is looked up or options are validated, so it wins even with
  // an unknown command. The exit code is 2 only when no command and no flag are given: "SetupPack
  // help" and "SetupPack list --help" answer 0.
  if (line.command.empty() || line.command == L"help" || line.flags.count(L"help")) {
    PrintOut(kUsage);
    return line.command.empty() && line.flags.empty() ? kExitUsage : kExitOk;
  }
  const Command* command = FindCommand(line.command);
  if (!command) {
    PrintError(L"SetupPack: unknown command \"" + line.command + L"\"\n" + kUsage);
    return kExitUsage;
  }
  // Values are checked before flags, so a line with both kinds of stray option reports the value.
  for (const auto& value : line.values) {
    if (!command->values.count(value.first)) {
      return UsageError(line, L"option --" + value.first + L" does not apply");
    }
  }
  for (const std::wstring& flag : line.flags) {
    if (!command->flags.count(flag)) return UsageError(line, L"unknown option --" + flag);
  }
  // The handler's answer becomes the process exit code.
  return command->run(line);
}

// What an exception says, with the kinds a large input raises named.
std::wstring ExceptionText(const std::exception& error) {
  const std::string what = error.what();
  // Each byte of what() becomes one wchar_t, so only ASCII text comes through as written.
  std::wstring text(what.begin(), what.end());
  // The two named kinds get a plain-English prefix ahead of the library's own text.
  if (dynamic_cast<const std::bad_alloc*>(&error)) return L"out of memory (" + text + L")";
  if (dynamic_cast<const std::length_error*>(&error)) return L"input too large (" + text + L")";
  return EscapeControls(text);
}

}  // namespace
}  // namespace setuppack

// Nothing may end the packer without a word: whatever escapes a command (running out
// of memory on a large input, above all) is reported as a failed operation.
int wmain(int argc, wchar_t** argv) {
  // Any exception from parsing or from a command ends up here; the final return is reached only
  // after one is caught.
  try {
    return setuppack::Run(argc, argv);
  } catch (const std::exception& error) {
    setuppack::PrintError(L"SetupPack: failed: " + setuppack::ExceptionText(error) + L"\n");
  } catch (...) {
    setuppack::PrintError(L"SetupPack: failed: an unexpected error\n");
  }
  return setuppack::kExitFailed;
}
