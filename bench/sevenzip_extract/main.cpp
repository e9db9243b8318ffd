// Extracts one archive of about 60 MB in about 100 files with CSevenZipArchive::ExtractItems
// and with "7z.exe x", several times each, and prints the best time of each and their
// ratio. Both use the same 7z.dll, so the ratio is the cost of our callbacks and streams
// (and 7z.exe's process start) around the same decoder.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "payload/sevenzip/sevenzip_archive.h"
#include "payload/sevenzip/sevenzip_library.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace {

using testutil::TempFolder;

constexpr int kFiles = 100;
constexpr int kRounds = 3;
constexpr double kAllowedRatio = 1.2;

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

template <typename Work>
double Time(Work work, bool* ok) {
  LARGE_INTEGER start, end;
  ::QueryPerformanceCounter(&start);
  *ok = work();
  ::QueryPerformanceCounter(&end);
  return Seconds(start, end);
}

// Files from 64 KiB to about 1.1 MiB, about 60 MB in all, in a few folders.
std::size_t MakePayload(const std::wstring& root) {
  std::size_t total = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::wstring folder = root + L"part" + std::to_wstring(i % 5) + L"\\";
    testutil::MakeFolders(folder);
    const std::size_t size = 65536 + static_cast<std::size_t>((i * 7919) % 100) * 11000;
    testutil::WriteBytes(folder + L"file" + std::to_wstring(i) + L".bin",
                         testutil::SampleBytes(size, i + 1));
    total += size;
  }
  return total;
}

}  // namespace

int wmain() {
  TempFolder temp;
  const std::wstring source = temp / L"payload\\";
  const std::wstring archive_path = temp / L"bench.7z";
  const std::size_t payload_bytes = MakePayload(source);
  // Compressing 60 MB takes minutes on a busy machine under Wine.
  const testutil::ProcessResult packed =
      testutil::RunSevenZipTool(L"a -t7z \"" + archive_path + L"\" *", source, L"", 900000);
  if (packed.exit_code != 0) {
    std::fprintf(stderr, "7z.exe a failed:\n%s\n", packed.output.c_str());
    return 1;
  }
  if (!setup::LoadSevenZipLibrary(testutil::SevenZipDllPath().c_str())) {
    std::fprintf(stderr, "cannot load 7z.dll beside the program\n");
    return 1;
  }
  const std::string archive_bytes = testutil::ReadBytes(archive_path);
  std::printf("payload: %d files, %.1f MB; archive: %.1f MB (7z.exe defaults)\n", kFiles,
              payload_bytes / 1e6, archive_bytes.size() / 1e6);

  setup::CSevenZipArchive archive(archive_path.c_str(), testutil::SevenZipDllPath().c_str());
  const std::wstring our_output = temp / L"ours\\";
  const std::wstring their_output = temp / L"theirs\\";
  const auto extract_ours = [&] {
    return archive.ExtractItems(our_output.c_str(), nullptr, setup::kAllItems) == 0;
  };
  const std::wstring their_arguments =
      L"x -y \"-o" + their_output + L"\" \"" + archive_path + L"\"";
  const auto extract_theirs = [&] {
    return testutil::RunSevenZipTool(their_arguments, temp.path()).exit_code == 0;
  };

  double ours = 1e9, theirs = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    bool ok = false;
    ours = std::min(ours, Time(extract_ours, &ok));
    if (!ok) {
      std::fprintf(stderr, "ExtractItems failed\n");
      return 1;
    }
    theirs = std::min(theirs, Time(extract_theirs, &ok));
    if (!ok) {
      std::fprintf(stderr, "7z.exe x failed\n");
      return 1;
    }
    if (testutil::ListTree(our_output) != testutil::ListTree(their_output)) {
      std::fprintf(stderr, "the two extractions differ\n");
      return 1;
    }
    testutil::DeleteTree(our_output);
    testutil::DeleteTree(their_output);
  }

  // 7z.exe's time includes starting its process; show what that alone costs.
  bool ok = false;
  const double start_only =
      Time([&] { return testutil::RunSevenZipTool(L"i", temp.path()).exit_code == 0; }, &ok);

  const double ratio = ours / theirs;
  std::printf("CSevenZipArchive::ExtractItems  best of %d: %.3f s\n", kRounds, ours);
  std::printf("7z.exe x                        best of %d: %.3f s (process start alone: %.3f s)\n",
              kRounds, theirs, start_only);
  std::printf("ratio ours / 7z.exe: %.2f (%s the allowed %.2f)\n", ratio,
              ratio <= kAllowedRatio ? "within" : "OVER", kAllowedRatio);
  return 0;
}
