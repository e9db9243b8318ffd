/*
 * Builds the wizard's choices. Defaults come from an earlier install folder or from Program Files,
 * and overrides come from the [Wizard] section of an answer file named by PARVEL_ANSWERS. ReadText
 * and ReadNumber turn profile-string values into optional text and numbers, treating missing,
 * empty or non-numeric values as absent. ReadAnswers then lays each present key over the defaults.
 */
#include "choices.h"

#include <windows.h>

#include <shlobj.h>

#include <cwchar>

namespace parvel {
namespace {

constexpr wchar_t kSection[] = L"Wizard";
constexpr wchar_t kProductFolder[] = L"Lumeno\\";

// The value of `key`, without a trailing "<whitespace>; comment"; nothing when missing or
// empty.
std::optional<std::wstring> ReadText(const std::wstring& path, const wchar_t* key) {
  // Longer values are cut by the API; a missing key gives the empty default and ends up as
  // nothing.
  wchar_t value[1024] = {};
  ::GetPrivateProfileStringW(kSection, key, L"", value, 1024, path.c_str());
  std::wstring text = value;
  // The scan starts at 1 so that ';' needs a space or tab before it. "Lumeno   ; note" becomes
  // "Lumeno   ", while "a;b" and a leading ";x" stay whole.
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == L';' && (text[i - 1] == L' ' || text[i - 1] == L'\t')) {
      text.resize(i);
      break;
    }
  }
  // Trailing spaces and tabs go next, so the example above becomes "Lumeno". A value of only
  // blanks becomes empty and counts as missing.
  const size_t end = text.find_last_not_of(L" \t");
  text.resize(end == std::wstring::npos ? 0 : end + 1);
  if (text.empty()) return std::nullopt;
  return text;
}

// A decimal value; nothing when missing or not a number.
std::optional<int> ReadNumber(const std::wstring& path, const wchar_t* key) {
  const std::optional<std::wstring> text = ReadText(path, key);
  if (!text) return std::nullopt;
  wchar_t* end = nullptr;
  const long value = std::wcstol(text->c_str(), &end, 10);
  // The whole text must be a number: "1" gives 1, while "1x" or "x" give nothing.
  if (end == text->c_str() || *end != L'\0') return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::wstring WithTrailingBackslash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

WizardChoices DefaultChoices(const std::wstring& previous_folder) {
  WizardChoices choices;
  if (!previous_folder.empty()) {
    choices.folder = WithTrailingBackslash(previous_folder);
  } else {
    wchar_t program_files[MAX_PATH];
    // SHGetFolderPathW answers without a trailing backslash, which is added before "Lumeno\". On
    // failure the folder stays empty.
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT,
                                     program_files)))
      choices.folder = WithTrailingBackslash(program_files) + kProductFolder;
  }
  return choices;
}

std::wstring AnswerFilePath() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"PARVEL_ANSWERS", path, MAX_PATH);
  // A length of 0 means the variable is unset, and 260 or more is the size needed; a name that
  // does not fit therefore counts as unset too.
  return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

Answers ReadAnswers(const std::wstring& path, const WizardChoices& defaults) {
  Answers answers;
  answers.choices = defaults;
  if (const auto folder = ReadText(path, L"Folder"))
    answers.choices.folder = WithTrailingBackslash(*folder);
  // Any nonzero number selects an option; a missing or non-numeric key leaves the default.
  if (const auto autorun = ReadNumber(path, L"Autorun")) answers.choices.autorun = *autorun != 0;
  if (const auto entry1 = ReadNumber(path, L"Entry1")) answers.choices.entry_kind1 = *entry1 != 0;
  if (const auto entry4 = ReadNumber(path, L"Entry4")) answers.choices.entry_kind4 = *entry4 != 0;
  answers.start = ReadNumber(path, L"Start").value_or(0) != 0;
  answers.cancel_after_files = ReadNumber(path, L"CancelAfterFiles").value_or(0);
  answers.finish = ReadNumber(path, L"Finish");
  answers.repeat_install_after_files = ReadNumber(path, L"RepeatInstallAfterFiles").value_or(0);
  // Kept exactly as written, with no backslash added.
  answers.answered_folder = ReadText(path, L"AnsweredFolder");
  answers.repeat_finish = ReadNumber(path, L"RepeatFinish").value_or(0) != 0;
  return answers;
}

}  // namespace parvel
