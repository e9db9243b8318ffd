#pragma once
// The progress sink of payload extraction: the install mediator implements it to turn
// restored files into the wizard's progress.

#include <cstdint>

namespace setup {

class CCInstallBuilderEventNotify {
 public:
  virtual ~CCInstallBuilderEventNotify() = default;
  // Once per restored file, in entry order: its full destination path, its stored size
  // and the size of the payload's whole data area (the stored sizes add up to it).
  virtual void OnFileExtracted(const wchar_t* path, std::uint32_t size, std::uint32_t total) = 0;
};

}  // namespace setup
