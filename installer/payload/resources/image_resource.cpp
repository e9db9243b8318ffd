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

// The resource's bytes; empty when it is missing or has no bytes. With `language`, only
// the resource of exactly that language counts.
std::vector<unsigned char> ResourceBytes(const wchar_t* image, const wchar_t* type, int identifier,
                                         const WORD* language) {
  std::vector<unsigned char> bytes;
  win::ScopedModule module = LoadImageAsData(image);
  if (!module) return bytes;
  HRSRC found = language
                    ? ::FindResourceExW(module.get(), type, MAKEINTRESOURCEW(identifier), *language)
                    : ::FindResourceW(module.get(), MAKEINTRESOURCEW(identifier), type);
  if (!found) return bytes;
  const DWORD size = ::SizeofResource(module.get(), found);
  HGLOBAL loaded = size ? ::LoadResource(module.get(), found) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (data)
    bytes.assign(static_cast<const unsigned char*>(data),
                 static_cast<const unsigned char*>(data) + size);
  return bytes;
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
  const WORD language = kPayloadResourceLanguage;
  return image && type && !ResourceBytes(image, type, identifier, &language).empty();
}

int ReadImageResource(const wchar_t* image, const wchar_t* type, int identifier,
                      const wchar_t* destination) {
  if (!image || !type || !destination) return 0;
  const std::vector<unsigned char> bytes = ResourceBytes(image, type, identifier, nullptr);
  if (bytes.empty()) return 0;
  ScopedWorkFile work;
  if (!WriteWholeFile(work.path(), bytes.data(), bytes.size())) return 0;
  return CopyFileChecked(work.path(), destination) ? 1 : 0;
}

int WriteImageResource(const wchar_t* image, const wchar_t* source, const wchar_t* type,
                       int identifier) {
  if (!image || !source || !type) return 0;
  std::vector<unsigned char> bytes;
  {
    ScopedWorkFile sourceCopy;
    if (!CopyFileChecked(source, sourceCopy.path()) || !ReadWholeFile(sourceCopy.path(), &bytes) ||
        bytes.empty()) {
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
