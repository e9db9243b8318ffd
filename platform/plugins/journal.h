#pragma once
// The plug-ins' call journal, for tests: when the environment variable PLUGIN_JOURNAL
// names a file, every export call appends one UTF-8 line to it:
//   Export|argument|argument|...|cwd=<current directory>
// Text arguments are written as given (a null text as an empty field).

#include <windows.h>

#include <initializer_list>
#include <string>

namespace plugins {

void JournalCall(const wchar_t* export_name, std::initializer_list<std::wstring> arguments);

// A text argument as the journal writes it.
std::wstring TextArgument(LPCWSTR text);

}  // namespace plugins
