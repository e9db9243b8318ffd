#pragma once
// A named section backed by the paging file, mapped whole with all access.

#include <windows.h>

#include "win/scoped_handle.h"

namespace setup {

class CSharedSection {
 public:
  CSharedSection() = default;
  CSharedSection(const CSharedSection&) = delete;
  CSharedSection& operator=(const CSharedSection&) = delete;

  // Opens an existing section. False when there is none; when it exists but cannot be
  // mapped, the answer is true and view() is null.
  bool Open(const wchar_t* name, DWORD size);
  // Creates the section (or opens it when another process was quicker; see
  // creation_error()). False when it cannot be had; view() is null when it cannot be mapped.
  bool Create(const wchar_t* name, DWORD size);

  void* view() const { return view_.get(); }
  // The system's last error right after the section was created: ERROR_ALREADY_EXISTS
  // when it was already there.
  DWORD creation_error() const { return creation_error_; }

 private:
  void Map(DWORD size);

  win::ScopedHandle mapping_;
  win::ScopedMappedView view_;  // declared after the mapping: unmapped before it is closed
  DWORD creation_error_ = 0;
};

// The installer's one section, "InterProcessSharedSetup": kept open until the process
// ends, so that later instances find this one.
CSharedSection& ProcessSharedSection();

}  // namespace setup
