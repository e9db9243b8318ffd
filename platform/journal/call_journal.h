#pragma once
// Call journals of the stand-in components, for tests: when an environment variable names
// a file, each recorded call appends one UTF-8 line to it,
//   Entry|field|field|...
// The fields are written as given; the components say what they hold.

#include <string>
#include <vector>

namespace journal {

// Appends `entry` and its `fields`, joined by '|', as one line to the file that the
// environment variable `variable` names; does nothing when it is unset or the file cannot
// be opened.
void Append(const wchar_t* variable, const std::wstring& entry,
            const std::vector<std::wstring>& fields);

// UTF-8 form of `text`.
std::string Utf8(const std::wstring& text);

}  // namespace journal
