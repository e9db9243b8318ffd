// Packs and restores a folder of about 60 MB in 100 files with CCombinedFile, method 1
// and method 2, next to plain file-to-file zlib and 7-Zip's own 7z.exe on the same data,
// and prints times and size ratios (output bytes / folder bytes). A breakdown runs the
// parts of each method alone, to show where the time goes. Last, one large file (256 MiB
// that compress well) restored with method 2, where moving the bytes dominates.

#include <windows.h>

#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "payload/combined/combined_file.h"
#include "payload/combined/scoped_work_path.h"
#include "payload/combined/zlib_engine.h"
#include "payload/sevenzip/sevenzip_archive.h"
#include "payload/sevenzip/sevenzip_library.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace {

// Number of files MakeFolder writes. The header line prints it, and the breakdown's "100 one-file"
// labels match it.
constexpr int kFiles = 100;

// One timed run: wall-clock seconds, and whether the work reported success. Row prints FAILED when
// ok is false.
struct Timed {
  double seconds = 0;
  bool ok = false;
};

// Runs work once between two performance-counter reads and divides the tick difference by the
// counter frequency to get seconds. A failing work is still timed in full.
Timed Time(const std::function<bool()>& work) {
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  Timed timed;
  timed.ok = work();
  ::QueryPerformanceCounter(&end);
  timed.seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
  return timed;
}

std::uint64_t SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // Answers 0 when the attributes cannot be read, so a missing output prints as ratio 0 rather
  // than stopping the run.
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // Joins the two 32-bit halves of the size into one 64-bit byte count.
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// 100 files, 64 KiB to about 1.2 MiB, about 60 MB in all, in a few folders.
std::vector<std::wstring> MakeFolder(const std::wstring& root, std::uint64_t* total) {
  std::vector<std::wstring> names;
  *total = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::wstring name =
        L"part" + std::to_wstring(i % 5) + L"\\file" + std::to_wstring(i) + L".bin";
    // The file's folder is made before each write, with i % 5 choosing one of part0 to part4.
    testutil::MakeFolders(root + L"part" + std::to_wstring(i % 5) + L"\\");
    // Sizes step by 11000 bytes over a 64 KiB base. For example, i = 1 gives 7919 % 100 = 19, so
    // 65536 + 19 * 11000 = 274536 bytes; remainder 99 gives the largest, 1154536.
    const std::size_t size = 65536 + static_cast<std::size_t>((i * 7919) % 100) * 11000;
    testutil::WriteBytes(root + name, testutil::SampleBytes(size, i + 1));
    // Names stay relative to root, with a backslash after the part folder. Callers prefix root, or
    // cut at that backslash.
    names.push_back(name);
    *total += size;
  }
  return names;
}

// Plain zlib, one file to one file, level 6, with 256 KiB buffers.
bool ZlibFile(const std::wstring& input, const std::wstring& output, bool compress) {
  std::FILE* in = ::_wfopen(input.c_str(), L"rb");
  std::FILE* out = ::_wfopen(output.c_str(), L"wb");
  // If either open fails, ok is false, no zlib stream is set up and the loop is skipped. Whichever
  // handles did open are still closed at the end.
  bool ok = in && out;
  z_stream stream = {};
  // A zero-initialised z_stream makes zlib use its default allocators.
  ok = ok && (compress ? deflateInit(&stream, 6) : inflateInit(&stream)) == Z_OK;
  std::vector<unsigned char> in_buffer(1 << 18), out_buffer(1 << 18);
  int result = Z_OK;
  while (ok && result != Z_STREAM_END) {
    // Each pass reads up to 256 KiB (1 << 18) of input.
    stream.avail_in = static_cast<uInt>(std::fread(in_buffer.data(), 1, in_buffer.size(), in));
    stream.next_in = in_buffer.data();
    // Compression finishes once fread has reached end of file, so the last chunk read (possibly
    // empty) goes in with Z_FINISH.
    const int flush = compress && std::feof(in) ? Z_FINISH : Z_NO_FLUSH;
    // For decompression, an empty read before Z_STREAM_END means the compressed input ended early,
    // and that fails the run.
    if (!compress && stream.avail_in == 0) ok = false;
    // Drains output: a completely filled out_buffer (avail_out == 0) means zlib may still have
    // more to give for the same input.
    do {
      stream.avail_out = static_cast<uInt>(out_buffer.size());
      stream.next_out = out_buffer.data();
      result = compress ? deflate(&stream, flush) : inflate(&stream, Z_NO_FLUSH);
      // Z_BUF_ERROR is not counted as failure, since it only means no progress was possible on
      // this call.
      if (result == Z_STREAM_ERROR || result == Z_DATA_ERROR || result == Z_MEM_ERROR) ok = false;
      const std::size_t produced = out_buffer.size() - stream.avail_out;
      if (ok && std::fwrite(out_buffer.data(), 1, produced, out) != produced) ok = false;
    } while (ok && stream.avail_out == 0);
    // After the finishing pass the compressed stream is complete, so no further read is attempted.
    if (compress && flush == Z_FINISH) break;
  }
  if (compress) {
    deflateEnd(&stream);
  } else {
    inflateEnd(&stream);
  }
  if (in) std::fclose(in);
  if (out) std::fclose(out);
  return ok;
}

// The folder's files back to back: the size of the payload's data area.
bool Concatenate(const std::wstring& root, const std::vector<std::wstring>& names,
                 const std::wstring& output) {
  std::string all;
  // Holds the whole folder, about 60 MB, in one string before writing it.
  for (const std::wstring& name : names) all += testutil::ReadBytes(root + name);
  return testutil::WriteBytes(output, all);
}

// A negative ratio (the default) leaves out the ratio column; restores use it because their output
// size is not compared.
void Row(const char* what, const Timed& timed, double ratio = -1) {
  if (ratio >= 0) {
    // %-46s left-aligns the label in 46 columns so the times line up.
    std::printf("  %-46s %7.2f s   ratio %.3f%s\n", what, timed.seconds, ratio,
                timed.ok ? "" : "   FAILED");
  } else {
    std::printf("  %-46s %7.2f s%s\n", what, timed.seconds, timed.ok ? "" : "   FAILED");
  }
}

// Times `work`, then reports the size of `output` against the folder's.
void Measure(const char* what, const std::function<bool()>& work, const std::wstring& output,
             double folder_bytes) {
  const Timed timed = Time(work);
  // The size is read after the work. For example, a 30 MB output of a 60 MB folder prints ratio
  // 0.500.
  Row(what, timed, SizeOf(output) / folder_bytes);
}

// One file of 256 MiB (4 MiB of sample bytes, then zeros) packed and restored with
// method 2, where moving the restored bytes dominates.
void RestoreOneLargeFile(const testutil::TempFolder& temp, const std::wstring& seven_zip) {
  std::printf("one large file (method 2)\n");
  const std::wstring large = temp / L"large\\";
  testutil::MakeFolders(large);
  // 256 << 20 = 268435456 bytes.
  constexpr std::size_t kLargeBytes = 256u << 20;
  {
    // Only the first 4 MiB are sample bytes; resize pads with zeros up to 256 MiB. The block frees
    // the string before the timed runs.
    std::string bytes = testutil::SampleBytes(4u << 20, 77);
    bytes.resize(kLargeBytes, '\0');
    testutil::WriteBytes(large + L"large.bin", bytes);
  }
  const std::wstring file = temp / L"large.cbf";
  Measure(
      "CombineFolder",
      [&] {
        // Each step builds its own CCombinedFile, so construction is inside the timed span.
        setup::CCombinedFile combined(file.c_str(), nullptr, 0, seven_zip.c_str());
        // Success is a return value of 1, here and in ExtractToFolder.
        return combined.CombineFolder(large.c_str(), 260, 2) == 1;
      },
      file, static_cast<double>(kLargeBytes));
  const Timed restored = Time([&] {
    setup::CCombinedFile combined(file.c_str(), nullptr, 0, seven_zip.c_str());
    return combined.ExtractToFolder((temp / L"out-large\\").c_str(), 260, nullptr, nullptr, 2,
                                    nullptr, nullptr) == 1;
  });
  Row("ExtractToFolder", restored);
  // MB means 1e6 bytes, over the wall time of the whole ExtractToFolder call.
  std::printf("  %-46s %7.1f MB/s\n", "restored", kLargeBytes / 1e6 / restored.seconds);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring seven_zip = testutil::SevenZipDllPath();
  // The library is loaded once. Every CCombinedFile and CSevenZipArchive below is given the same
  // path.
  if (!setup::LoadSevenZipLibrary(seven_zip.c_str())) {
    std::fprintf(stderr, "cannot load 7z.dll beside the program\n");
    return 1;
  }
  testutil::TempFolder temp;
  // "large": only the large-file run.
  if (argc > 1 && std::wstring(argv[1]) == L"large") {
    RestoreOneLargeFile(temp, seven_zip);
    return 0;
  }
  const std::wstring source = temp / L"folder\\";
  std::uint64_t total = 0;
  // MakeFolder also fills total, the byte count that every ratio divides by.
  const std::vector<std::wstring> names = MakeFolder(source, &total);
  const double folder_bytes = static_cast<double>(total);
  std::printf("folder: %d files, %.1f MB\n", kFiles, folder_bytes / 1e6);

  // The lambdas make a fresh object per call, so each timed step includes opening the file.
  const auto combine = [&](int method, const std::wstring& file, const std::wstring& folder) {
    setup::CCombinedFile combined(file.c_str(), nullptr, 0, seven_zip.c_str());
    return combined.CombineFolder(folder.c_str(), 260, method) == 1;
  };
  const auto extract = [&](int method, const std::wstring& file, const std::wstring& folder) {
    setup::CCombinedFile combined(file.c_str(), nullptr, 0, seven_zip.c_str());
    return combined.ExtractToFolder(folder.c_str(), 260, nullptr, nullptr, method, nullptr,
                                    nullptr) == 1;
  };

  std::printf("method 1 (one zlib stream over the payload)\n");
  const std::wstring file1 = temp / L"m1.cbf";
  Measure(
      "CombineFolder", [&] { return combine(1, file1, source); }, file1, folder_bytes);
  Row("ExtractToFolder", Time([&] { return extract(1, file1, temp / L"out1\\"); }));
  Timed compress_each, decompress_each;
  // Both sums start as ok, so any single failing file turns them false.
  compress_each.ok = decompress_each.ok = true;
  std::uint64_t zlib_bytes = 0;
  for (const std::wstring& name : names) {
    // The packed name is "z" plus the part after the folder, e.g. part1\file1.bin becomes
    // zfile1.bin. File numbers are unique, so no two names collide.
    const std::wstring packed = temp / (L"z" + name.substr(name.find(L'\\') + 1));
    const Timed c = Time([&] { return ZlibFile(source + name, packed, true); });
    // Restores next to the packed file, with ".out" appended.
    const Timed d = Time([&] { return ZlibFile(packed, packed + L".out", false); });
    compress_each.seconds += c.seconds;
    decompress_each.seconds += d.seconds;
    compress_each.ok = compress_each.ok && c.ok;
    decompress_each.ok = decompress_each.ok && d.ok;
    zlib_bytes += SizeOf(packed);
  }
  Row("plain zlib, each file, compress", compress_each, zlib_bytes / folder_bytes);
  Row("plain zlib, each file, decompress", decompress_each);
  std::printf(" where the time goes\n");
  const std::wstring joined = temp / L"joined.bin";
  const std::wstring joined_stream = temp / L"joined.z";
  // The files written back to back let ZlibEngine be timed on the same bytes as one stream,
  // without the combined file's own steps.
  Concatenate(source, names, joined);
  Row("ZlibEngine compress of the folder's bytes", Time([&] {
        setup::ZlibEngine engine;
        return engine.compress(joined.c_str(), joined_stream.c_str(), 6) == 0;
      }));
  Row("ZlibEngine decompress of the same", Time([&] {
        setup::ZlibEngine engine;
        return engine.decompress(joined_stream.c_str(), (temp / L"joined.out").c_str()) == 0;
      }));

  std::printf("method 2 (a 7z archive per file, inside a 7z archive of the payload)\n");
  const std::wstring file2 = temp / L"m2.cbf";
  Measure(
      "CombineFolder", [&] { return combine(2, file2, source); }, file2, folder_bytes);
  Row("ExtractToFolder", Time([&] { return extract(2, file2, temp / L"out2\\"); }));
  const std::wstring archive = temp / L"tool.7z";
  // The "*" is resolved in source, which RunSevenZipTool gets as the working folder.
  const std::wstring add_arguments = L"a -t7z \"" + archive + L"\" *";
  const std::wstring extract_arguments =
      L"x -y \"-o" + (temp / L"out7z\\") + L"\" \"" + archive + L"\"";
  Measure(
      "7z.exe a (defaults)",
      [&] { return testutil::RunSevenZipTool(add_arguments, source).exit_code == 0; }, archive,
      folder_bytes);
  Row("7z.exe x", Time([&] {
        return testutil::RunSevenZipTool(extract_arguments, temp.path()).exit_code == 0;
      }));

  std::printf(" where the time goes\n");
  std::vector<std::wstring> entry_archives;
  for (const std::wstring& name : names) {
    entry_archives.push_back(temp / (L"e" + name.substr(name.find(L'\\') + 1) + L".7z"));
  }
  Row("100 one-file archives (CSevenZipArchive)", Time([&] {
        bool ok = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
          setup::CSevenZipArchive one(entry_archives[i].c_str(), seven_zip.c_str());
          // The call comes before "&& ok", so every file is still archived after an earlier
          // failure.
          ok = one.AddItem((source + names[i]).c_str(), names[i].c_str(), 1) == 0 && ok;
        }
        return ok;
      }));
  const std::wstring blobs = temp / L"blobs.bin";
  std::string all_blobs;
  // The 100 small archives joined into one file, the input of the outer archive.
  for (const std::wstring& path : entry_archives) all_blobs += testutil::ReadBytes(path);
  testutil::WriteBytes(blobs, all_blobs);
  const std::wstring outer = temp / L"outer.7z";
  Measure(
      "payload archive over those archives",
      [&] {
        setup::CSevenZipArchive wrapper(outer.c_str(), seven_zip.c_str());
        return wrapper.AddItem(blobs.c_str(), L"blobs.bin", 1) == 0;
      },
      outer, folder_bytes);
  Row("payload archive extraction", Time([&] {
        setup::CSevenZipArchive wrapper(outer.c_str(), seven_zip.c_str());
        return wrapper.ExtractItems((temp / L"outer\\").c_str(), nullptr, setup::kAllItems) == 0;
      }));
  Row("100 one-file extractions (ExtractNamed)", Time([&] {
        bool ok = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
          setup::CSevenZipArchive one(entry_archives[i].c_str(), seven_zip.c_str());
          // All extractions share the "named" folder; each one asks for its own single entry.
          ok = one.ExtractNamed((temp / L"named\\").c_str(), {names[i]}) == 0 && ok;
        }
        return ok;
      }));

  RestoreOneLargeFile(temp, seven_zip);
  return 0;
}
