#include "payload/combined/payload_codec.h"

#include "payload/combined/combined_format.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/combined/zlib_engine.h"
#include "payload/sevenzip/sevenzip_archive.h"
#include "payload/sevenzip/sevenzip_library.h"
#include "util/file_copy.h"
#include "util/file_tree.h"
#include "util/path_text.h"

namespace setup {
namespace {

constexpr int kPayloadLevel = 6;

bool CompressArchive(const PayloadCodec& codec, const wchar_t* input, const wchar_t* output) {
  // The payload file is the archive's one item, under its own file name.
  wchar_t itemName[kMaxPathChars];
  FileNamePart(input, itemName, kMaxPathChars);
  CSevenZipArchive archive(output, codec.sevenZipPath);
  archive.SetWritePassword(codec.password.c_str(), codec.encryptHeaders);
  return archive.AddItem(input, itemName, 1) == 0;
}

bool DecompressArchive(const PayloadCodec& codec, const wchar_t* input, const wchar_t* output) {
  ScopedWorkFolder folder;
  if (!folder.Create()) return false;
  if (!LoadSevenZipLibrary(codec.sevenZipPath)) return false;
  CSevenZipArchive archive(input, codec.sevenZipPath);
  if (archive.ExtractItems(folder.path(), nullptr, kAllItems) != 0) return false;
  ListedFiles files;
  if (!ListFilesRecursive(folder.path(), &files, nullptr) || files.empty()) return false;
  return CopyFileMapped(files.front().path, output) == 1;
}

}  // namespace

bool CompressPayload(const PayloadCodec& codec, const wchar_t* input, const wchar_t* output) {
  if (codec.method == kMethodZlib) {
    ZlibEngine engine;
    return engine.compress(input, output, kPayloadLevel) == 0;
  }
  if (codec.method == kMethodSevenZip) return CompressArchive(codec, input, output);
  return false;
}

bool DecompressPayload(const PayloadCodec& codec, const wchar_t* input, const wchar_t* output) {
  if (codec.method == kMethodZlib) {
    ZlibEngine engine;
    return engine.decompress(input, output) == 0;
  }
  if (codec.method == kMethodSevenZip) return DecompressArchive(codec, input, output);
  return false;
}

}  // namespace setup
