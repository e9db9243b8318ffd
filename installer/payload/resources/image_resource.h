#pragma once
// Reading and replacing the installer's custom resources in an executable image.

namespace setup {

// The installer's payload resources: type name, numeric identifier, language 1033.
constexpr wchar_t kArchiverResourceType[] = L"ARCHIVER";
constexpr int kArchiverResourceId = 2468;
constexpr wchar_t kEngineResourceType[] = L"UIENGINE";
constexpr int kEngineResourceId = 1357;
constexpr wchar_t kStorageResourceType[] = L"STORAGE";
constexpr int kStorageResourceId = 8642;
constexpr unsigned short kPayloadResourceLanguage = 1033;

// True when the image carries the resource with language 1033 and at least one byte,
// that is, when WriteImageResource can replace it.
bool ImageHasResource(const wchar_t* image, const wchar_t* type, int identifier);

// Copies the resource's bytes into `destination` (written anew). 1 on success; 0 when
// the image or the resource cannot be had, the resource is empty, or the copy fails.
int ReadImageResource(const wchar_t* image, const wchar_t* type, int identifier,
                      const wchar_t* destination);

// Replaces the resource's bytes (language 1033) with the bytes of `source`. Only an
// existing, non-empty resource is replaced: nothing is ever added, and an empty source
// (which would delete the resource) is refused. The update runs on a copy of the image,
// so a refused or failed update leaves the image as it was. 1 on success.
int WriteImageResource(const wchar_t* image, const wchar_t* source, const wchar_t* type,
                       int identifier);

}  // namespace setup
