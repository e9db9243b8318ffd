#pragma once
// Compression of a whole uncompressed payload file, by method: one zlib stream at level 6
// (method 1) or a 7z archive holding the payload file as its one item (method 2).

#include <string>

namespace setup {

struct PayloadCodec {
  int method = 0;
  const wchar_t* seven_zip_path = nullptr;  // 7z.dll, for method 2
  // Method 2 only: encrypts the payload archive, and its item names with encrypt_headers.
  std::wstring password;
  bool encrypt_headers = false;
};

// `output` receives the compressed `input`. False for an unknown method or a failed run.
bool CompressPayload(const PayloadCodec& codec, const wchar_t* input, const wchar_t* output);

}  // namespace setup
