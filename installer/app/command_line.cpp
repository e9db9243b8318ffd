/*
 * Reads the installer's arguments. ReadCommandLine sorts each one into a switch or a plain word
 * and passes it to CCommandLineInfoEx::ParseParam. ParseParam converts it to the thread's ANSI
 * code page and maps switch words to a setup mode, or a plain "runas" to the relaunch marker.
 * ProcessArguments owns the system-split vector that feeds the reader.
 */
#include "app/command_line.h"

#include <shellapi.h>

#include <string>

namespace setup {
namespace {

std::string ToThreadAnsi(const wchar_t* text) {
  // Passing -1 makes the count include the terminator. For example, "upgrade" gives 8 bytes, and
  // the resize below drops the terminator to leave 7.
  const int bytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string ansi(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, &ansi[0], bytes, nullptr, nullptr);
  ansi.resize(static_cast<size_t>(bytes) - 1);
  return ansi;
}

bool Is(const std::string& word, const char* expected) {
  return ::lstrcmpA(word.c_str(), expected) == 0;
}

}  // namespace

void CCommandLineInfoEx::ParseParam(const wchar_t* pszParam, BOOL bFlag, BOOL) {
  if (!pszParam) return;
  // A failed conversion gives an empty word, which as a switch sets normal mode.
  const std::string word = ToThreadAnsi(pszParam);
  if (!bFlag) {
    if (Is(word, "runas")) m_bRunas = true;
    return;
  }
  if (word.empty()) {
    m_nSetupMode = kSetupModeNormal;
  } else if (Is(word, "upgrade")) {
    m_nSetupMode = kSetupModeUpgrade;
  } else if (Is(word, "self")) {
    m_nSetupMode = kSetupModeSelf;
  } else if (Is(word, "slient") || Is(word, "s")) {
    m_nSetupMode = kSetupModeSilent;
  } else if (Is(word, "kill") || Is(word, "k")) {
    m_nSetupMode = kSetupModeKill;
  }
}

void ReadCommandLine(int argc, const wchar_t* const* argv, CCommandLineInfo& info) {
  for (int i = 1; i < argc; ++i) {
    const wchar_t* argument = argv[i];
    // An empty argument has the terminator as its first character, so it is passed as a plain
    // word.
    const BOOL is_switch = argument[0] == L'-' || argument[0] == L'/';
    info.ParseParam(is_switch ? argument + 1 : argument, is_switch, i == argc - 1);
  }
}

ProcessArguments::ProcessArguments() {
  values_ = ::CommandLineToArgvW(::GetCommandLineW(), &count_);
  // When splitting fails the count is 0, so the reader sees no arguments.
  if (!values_) count_ = 0;
}

ProcessArguments::~ProcessArguments() {
  if (values_) ::LocalFree(values_);
}

}  // namespace setup
