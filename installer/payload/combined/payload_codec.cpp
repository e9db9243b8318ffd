/*
 * Compresses a finished uncompressed payload file by the codec's method: a zlib stream at level 6
 * through ZlibEngine, or a one-item 7z archive carrying the codec's password settings. Any other
 * method writes nothing and fails.
 */
#include "payload/combined/payload_codec.h"

#include "payload/combined/combined_format.h"
#include "payload/combined/zlib_engine.h"
#include "payload/sevenzip/sevenzip_archive.h"
#include "util/path_text.h"

namespace setup {
namespace {

constexpr int kPayloadLevel = 6;

bool CompressArchive(const PayloadCodec& codec, const wchar_t* input, const wchar_t* output) {
  // The payload file is the archive's one item, under its own file name.
  wchar_t item_name[kMaxPathChars];
  FileNamePart(input, item_name, kMaxPathChars);
  CSevenZipArchive archive(output, codec.seven_zip_path);
  archive.SetWritePassword(codec.password.c_str(), codec.encrypt_headers);
  return archive.AddItem(input, item_name, 1) == 0;
}

}  // namespace

bool CompressPayload(const PayloadCodec& codec, const wchar_t* input, const wchar_t* output) {
  if (codec.method == kMethodZlib) {
    ZlibEngine engine;
    // compress reports success as 0.
    return engine.compress(input, output, kPayloadLevel) == 0;
  }
  if (codec.method == kMethodSevenZip) return CompressArchive(codec, input, output);
  return false;
}

}  // namespace setup
