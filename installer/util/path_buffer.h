#pragma once
// A path in the installer's fixed-size buffer. Text that would not fit together with its
// terminator is refused, never cut: a shortened path names a different file.

#include <cwchar>

#include "util/path_length.h"

namespace setup {

class PathBuffer {
 public:
  PathBuffer() = default;

  // Takes at most `length` characters of `text` (fewer when its terminator comes first).
  bool Assign(const wchar_t* text, int length) {
    text_[0] = L'\0';
    length_ = 0;
    if (text == nullptr || length < 0) return false;
    const size_t used = ::wcsnlen(text, static_cast<size_t>(length));
    if (used >= static_cast<size_t>(kMaxPathChars)) return false;
    std::wmemcpy(text_, text, used);
    text_[used] = L'\0';
    length_ = used;
    return true;
  }

  bool Assign(const wchar_t* text) {
    if (text == nullptr) return Assign(text, 0);
    return Assign(text, static_cast<int>(::wcsnlen(text, kMaxPathChars)));
  }

  // Leaves the buffer unchanged when the result would not fit.
  bool Append(const wchar_t* text) {
    const size_t extra = ::wcsnlen(text, kMaxPathChars);
    if (length_ + extra >= static_cast<size_t>(kMaxPathChars)) return false;
    std::wmemcpy(text_ + length_, text, extra);
    length_ += extra;
    text_[length_] = L'\0';
    return true;
  }

  // Appends "\" unless the path is empty or already ends in a separator.
  bool EnsureTrailingSeparator() {
    if (length_ == 0 || EndsWithSeparator()) return true;
    return Append(L"\\");
  }

  bool EndsWithSeparator() const {
    return length_ > 0 && (text_[length_ - 1] == L'\\' || text_[length_ - 1] == L'/');
  }

  // For system calls that shorten the text in place (PathRemoveFileSpecW and the like).
  wchar_t* data() { return text_; }
  void SyncLength() { length_ = std::wcslen(text_); }

  const wchar_t* c_str() const { return text_; }
  size_t length() const { return length_; }
  bool empty() const { return length_ == 0; }

 private:
  wchar_t text_[kMaxPathChars] = {};
  size_t length_ = 0;
};

}  // namespace setup
