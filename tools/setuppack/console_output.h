#pragma once
// Text output of the packer: wide text to a console, UTF-8 to a pipe or file, so names
// in any script survive either way.

#include <string>

namespace setuppack {

void PrintOut(const std::wstring& text);
void PrintError(const std::wstring& text);

// `text` with every control character written as "<U+XXXX>": C0 and C1 controls, DEL,
// line and paragraph separators and the bidirectional overrides. Names read from a file
// could otherwise clear the terminal, move the cursor or forge lines of output. "<" and
// ">" cannot occur in Windows file names, so the escapes stand out.
std::wstring EscapeControls(const std::wstring& text);

}  // namespace setuppack
