#include "payload/resources/image_resource.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "payload/combined/file_bytes.h"
#include "payload/combined/scoped_work_path.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

// The image is mapped as data: its code is never run and its preferred base address
// does not matter (the running installer already occupies it).
win::ScopedModule LoadImageAsData(const wchar_t* image) {
  return win::ScopedModule(
      ::LoadLibraryExW(image, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// The resource's bytes inside the loaded image (valid while `module` lives); null when
// it is missing or has no bytes. With `language`, only the resource of exactly that
// language counts.
const unsigned char* ResourceData(HMODULE module, const wchar_t* type, int identifier,
                                  const WORD* language, DWORD* size) {
  *size = 0;
  if (!module) return nullptr;
  HRSRC found = language ? ::FindResourceExW(module, type, MAKEINTRESOURCEW(identifier), *language)
                         : ::FindResourceW(module, MAKEINTRESOURCEW(identifier), type);
  if (!found) return nullptr;
  *size = ::SizeofResource(module, found);
  HGLOBAL loaded = *size ? ::LoadResource(module, found) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) *size = 0;
  return static_cast<const unsigned char*>(data);
}

bool ReplaceResourceBytes(const wchar_t* image, const wchar_t* type, int identifier,
                          std::vector<unsigned char>* bytes) {
  HANDLE update = ::BeginUpdateResourceW(image, FALSE);
  if (!update) return false;
  if (!::UpdateResourceW(update, type, MAKEINTRESOURCEW(identifier), kPayloadResourceLanguage,
                         bytes->data(), static_cast<DWORD>(bytes->size()))) {
    ::EndUpdateResourceW(update, TRUE);
    return false;
  }
  return ::EndUpdateResourceW(update, FALSE) != FALSE;
}

}  // namespace

bool ImageHasResource(const wchar_t* image, const wchar_t* type, int identifier) {
  if (!image || !type) return false;
  const WORD language = kPayloadResourceLanguage;
  win::ScopedModule module = LoadImageAsData(image);
  DWORD size = 0;
  return ResourceData(module.get(), type, identifier, &language, &size) != nullptr;
}

int ReadImageResource(const wchar_t* image, const wchar_t* type, int identifier,
                      const wchar_t* destination) {
  if (!image || !type || !destination) return 0;
  ScopedWorkFile work;
  {
    // Written from the mapped image: the resource is never copied in memory.
    win::ScopedModule module = LoadImageAsData(image);
    DWORD size = 0;
    const unsigned char* data = ResourceData(module.get(), type, identifier, nullptr, &size);
    if (!data || !WriteWholeFile(work.path(), data, size)) return 0;
  }
  return CopyFileChecked(work.path(), destination) ? 1 : 0;
}

int WriteImageResource(const wchar_t* image, const wchar_t* source, const wchar_t* type,
                       int identifier) {
  if (!image || !source || !type) return 0;
  std::vector<unsigned char> bytes;
  {
    ScopedWorkFile source_copy;
    if (!CopyFileChecked(source, source_copy.path()) ||
        !ReadWholeFile(source_copy.path(), &bytes) || bytes.empty()) {
      return 0;
    }
  }
  if (!ImageHasResource(image, type, identifier)) return 0;

  ScopedWorkFile updated;
  if (!CopyFileChecked(image, updated.path()) ||
      !ReplaceResourceBytes(updated.path(), type, identifier, &bytes)) {
    return 0;
  }
  return CopyFileChecked(updated.path(), image) ? 1 : 0;
}

}  // namespace setup
