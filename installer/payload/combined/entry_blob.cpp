/*
 * Builds one entry's blob by the method number: a one-item 7z archive for kMethodSevenZip, a plain
 * checked copy for kMethodZlib, and false for any other method.
 */
#include "payload/combined/entry_blob.h"

#include "payload/combined/combined_format.h"
#include "payload/combined/file_bytes.h"
#include "payload/sevenzip/sevenzip_archive.h"

namespace setup {

bool MakeEntryBlob(int method, const wchar_t* source, const wchar_t* name, const wchar_t* blob,
                   const wchar_t* seven_zip_path) {
  if (method == kMethodSevenZip) {
    CSevenZipArchive archive(blob, seven_zip_path);
    // AddItem reports success as 0; the archive holds `source` under the entry's name.
    return archive.AddItem(source, name, 1) == 0;
  }
  if (method == kMethodZlib) return CopyFileChecked(source, blob);
  return false;
}

}  // namespace setup
