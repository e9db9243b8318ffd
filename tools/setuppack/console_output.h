#pragma once
// Text output of the packer: wide text to a console, UTF-8 to a pipe or file, so names
// in any script survive either way.

#include <string>

namespace setuppack {

void PrintOut(const std::wstring& text);
void PrintError(const std::wstring& text);

}  // namespace setuppack
