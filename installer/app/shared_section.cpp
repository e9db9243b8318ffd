#include "app/shared_section.h"

namespace setup {

bool CSharedSection::Open(const wchar_t* name, DWORD size) {
  view_.reset();
  mapping_.reset(::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name));
  if (!mapping_) return false;
  Map(size);
  return true;
}

bool CSharedSection::Create(const wchar_t* name, DWORD size) {
  view_.reset();
  mapping_.reset(
      ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name));
  creation_error_ = ::GetLastError();
  if (!mapping_) return false;
  Map(size);
  return true;
}

void CSharedSection::Map(DWORD size) {
  view_.reset(::MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, size));
}

CSharedSection& ProcessSharedSection() {
  static CSharedSection section;
  return section;
}

}  // namespace setup
