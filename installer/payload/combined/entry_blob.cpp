#include "payload/combined/entry_blob.h"

#include <string>
#include <vector>

#include "payload/combined/combined_format.h"
#include "payload/combined/file_bytes.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/sevenzip/sevenzip_archive.h"
#include "util/path_buffer.h"

namespace setup {

bool MakeEntryBlob(int method, const wchar_t* source, const wchar_t* name, const wchar_t* blob,
                   const wchar_t* sevenZipPath) {
  if (method == kMethodSevenZip) {
    CSevenZipArchive archive(blob, sevenZipPath);
    return archive.AddItem(source, name, 1) == 0;
  }
  if (method == kMethodZlib) return CopyFileChecked(source, blob);
  return false;
}

bool RestoreEntryBlob(int method, const wchar_t* blob, const wchar_t* name,
                      const wchar_t* destination, const wchar_t* sevenZipPath) {
  if (method == kMethodSevenZip) {
    ScopedWorkFolder folder;
    if (!folder.Create()) return false;
    CSevenZipArchive archive(blob, sevenZipPath);
    if (archive.ExtractNamed(folder.path(), std::vector<std::wstring>{name}) != 0) return false;
    PathBuffer extracted;
    if (!extracted.Assign(folder.path()) || !extracted.Append(name)) return false;
    return CopyFileChecked(extracted.c_str(), destination);
  }
  if (method == kMethodZlib) return CopyFileChecked(blob, destination);
  return false;
}

}  // namespace setup
