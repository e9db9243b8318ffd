#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setup {
namespace {

struct Parsed {
  int mode;
  bool runas;
};

Parsed Parse(std::vector<const wchar_t*> arguments) {
  arguments.insert(arguments.begin(), L"Installer.exe");
  CCommandLineInfoEx info;
  ReadCommandLine(static_cast<int>(arguments.size()), arguments.data(), info);
  return {info.m_nSetupMode, info.m_bRunas};
}

TEST(CommandLineTest, SwitchesSelectTheRunMode) {
  const struct {
    std::vector<const wchar_t*> arguments;
    int mode;
    bool runas;
  } kCases[] = {
      {{}, kSetupModeNormal, false},
      {{L"/upgrade"}, kSetupModeUpgrade, false},
      {{L"-upgrade", L"/k"}, kSetupModeKill, false},  // the last recognised switch wins
      {{L"/upgrade", L"/s"}, kSetupModeSilent, false},
      {{L"/s"}, kSetupModeSilent, false},
      {{L"-slient"}, kSetupModeSilent, false},
      {{L"/silent"}, kSetupModeNormal, false},  // near misses of "slient" are unknown
      {{L"/S"}, kSetupModeNormal, false},
      {{L"/sl"}, kSetupModeNormal, false},
      {{L"/slient "}, kSetupModeNormal, false},
      {{L"/self"}, kSetupModeSelf, false},
      {{L"/SELF"}, kSetupModeNormal, false},  // case-sensitive
      {{L"-kill"}, kSetupModeKill, false},
      {{L"/k", L"/bogus"}, kSetupModeKill, false},     // unknown words change nothing
      {{L"/upgrade", L"/"}, kSetupModeNormal, false},  // a lone "/" resets
      {{L"-upgrade", L"-"}, kSetupModeNormal, false},
      {{L"upgrade"}, kSetupModeNormal, false},  // a plain argument is not a switch
      {{L"runas"}, kSetupModeNormal, true},
      {{L"RunAs"}, kSetupModeNormal, false},
      {{L"/runas"}, kSetupModeNormal, false},
      {{L"/upgrade", L"runas", L"C:\\somewhere"}, kSetupModeUpgrade, true},
  };
  for (const auto& test : kCases) {
    std::wstring shown;
    for (const wchar_t* argument : test.arguments) shown += std::wstring(L" ") + argument;
    const Parsed parsed = Parse(test.arguments);
    EXPECT_EQ(test.mode, parsed.mode) << "arguments:" << testing::PrintToString(shown);
    EXPECT_EQ(test.runas, parsed.runas) << "arguments:" << testing::PrintToString(shown);
  }
}

class RecordingInfo : public CCommandLineInfo {
 public:
  void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override {
    calls.push_back(std::wstring(param) + L"|" + (flag ? L"switch" : L"plain") +
                    (last ? L"|last" : L""));
  }
  std::vector<std::wstring> calls;
};

TEST(CommandLineTest, ReaderDropsTheSwitchCharacterAndMarksTheLastArgument) {
  const wchar_t* argv[] = {L"Installer.exe", L"/upgrade", L"plain", L"-", L"/x/y"};
  RecordingInfo info;
  ReadCommandLine(5, argv, info);
  EXPECT_EQ((std::vector<std::wstring>{L"upgrade|switch", L"plain|plain", L"|switch",
                                       L"x/y|switch|last"}),
            info.calls);

  RecordingInfo none;
  ReadCommandLine(1, argv, none);
  EXPECT_TRUE(none.calls.empty());
}

}  // namespace
}  // namespace setup
