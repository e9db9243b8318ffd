#include "payload/resources/payload_paths.h"

#include <cwchar>

#include "util/path_buffer.h"

namespace setup {
namespace {

// A path that does not fit is refused, never cut: a shortened path names another file.
bool CopyInto(const wchar_t* text, wchar_t (&out)[kMaxPathChars]) {
  PathBuffer buffer;
  if (!buffer.Assign(text ? text : L"")) return false;
  std::wmemcpy(out, buffer.c_str(), buffer.length() + 1);
  return true;
}

}  // namespace

bool MakePayloadPaths(const wchar_t* folder, const wchar_t* image, const wchar_t* seven_zip_path,
                      CCInstallBuilderEventNotify* sink, PayloadPaths* paths) {
  paths->folder[0] = paths->image[0] = paths->sevenZipPath[0] = L'\0';
  paths->sink = sink;
  return CopyInto(folder, paths->folder) && CopyInto(image, paths->image) &&
         CopyInto(seven_zip_path, paths->sevenZipPath);
}

}  // namespace setup
