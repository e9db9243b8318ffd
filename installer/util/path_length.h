#pragma once
// The installer's one path length.

namespace setup {

// Every installer path lives in a buffer of this many characters, terminator included.
constexpr int kMaxPathChars = 260;

}  // namespace setup
