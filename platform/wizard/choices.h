#pragma once
// What the wizard asks the person, and the answer file that can answer for them.

#include <optional>
#include <string>

namespace parvel {

struct WizardChoices {
  std::wstring folder;       // ends with a backslash
  bool autorun = false;      // start the client with Windows (launch entry kind 8)
  bool entry_kind1 = true;   // desktop shortcut
  bool entry_kind4 = false;  // Quick Launch shortcut
};

// The unattended run: the choices, and which steps are taken without a person.
struct Answers {
  WizardChoices choices;
  bool start = false;          // ask for the installation at once
  int cancel_after_files = 0;  // > 0: cancel after that many extracted files
  std::optional<int> finish;   // close type sent once progress reached 100
  // For tests of the installer against an engine that misbehaves:
  int repeat_install_after_files = 0;           // > 0: ask again after that many files
  bool repeat_finish = false;                   // the finish request is sent twice
  std::optional<std::wstring> answered_folder;  // what GetInstallFolder answers, unchecked
};

// `folder` with a backslash appended when it lacks one (empty stays empty).
std::wstring WithTrailingBackslash(std::wstring folder);

// The choices before anyone answered: `previous_folder` when given, otherwise
// "<program files>\Lumeno\".
WizardChoices DefaultChoices(const std::wstring& previous_folder);

// The answer file that the environment variable PARVEL_ANSWERS names; empty when unset.
std::wstring AnswerFilePath();

// Section [Wizard] of the answer file, read with the profile-string calls; every missing
// key keeps the value of `defaults` (or, for Start, CancelAfterFiles and Finish, the
// person's part). A value may be followed by a comment after whitespace and ';'.
Answers ReadAnswers(const std::wstring& path, const WizardChoices& defaults);

}  // namespace parvel
