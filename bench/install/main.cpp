// An unattended installation of about 60 MB in 100 files by a real Installer.exe (filled
// by SetupPack, the wizard stand-in answering from a file, the plug-in stand-ins keeping
// their call journal), timed end to end, first into an empty folder and then over that
// installation, next to "7z.exe x" of a 7z archive of the same client files.
//
// The phases are seen from outside while the installer runs: the staging folder's
// appearance and the time each journal line appears. The flow's fixed waits (the install
// timer, the stopping steps' message pumping, the report's sleep) are known and are shown
// apart from the work around them.
//
// Everything the installations leave in the prefix is removed at the end: registry
// values, the per-user setup folder, the plug-ins' launch entries, capture-device marker
// and report files.

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "payload/resources/install_event_notify.h"
#include "payload/resources/payload_extract.h"
#include "payload/resources/payload_paths.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "setup/registration.h"
#include "testutil/test_files.h"
#include "util/message_pump.h"
#include "win/scoped_handle.h"
#include "win/scoped_process_information.h"

namespace {

constexpr int kFiles = 100;
constexpr int kSevenZipRounds = 3;
constexpr DWORD kPackBoundMs = 600000;
constexpr double kRunBoundSeconds = 600;
constexpr DWORD kPollMs = 2;

// The flow's fixed waits, in seconds.
constexpr double kInstallTimerWait = 0.5;  // frame timer after the wizard's start request
constexpr double kStopPumpWait = 0.5;      // each of the two pumps of a stopping step
constexpr double kReportWait = 1.5;        // between InstallReport and PostInstallReport
constexpr int kPumpRoundsPerFile = 10000;  // message rounds before each extracted file

class Clock {
 public:
  Clock() {
    ::QueryPerformanceFrequency(&frequency_);
    ::QueryPerformanceCounter(&start_);
  }
  double Seconds() const {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - start_.QuadPart) / frequency_.QuadPart;
  }

 private:
  LARGE_INTEGER frequency_, start_;
};

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

std::wstring LocalAppData() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path))) return L"";
  return std::wstring(path) + L"\\";
}

std::uint64_t FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// 100 files, 64 KiB to about 1.1 MiB, about 60 MB in all, in a few folders: the client.
std::uint64_t MakeClient(const std::wstring& root) {
  std::uint64_t total = 0;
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

// An export of `module` as `Fn`; through void(*)(), the generic function pointer type.
template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// Undoes what installations leave in the prefix; also run before the first one, so that
// it is a first installation. Report files are put back as they were.
class InstallationState {
 public:
  explicit InstallationState(std::wstring install) : install_(std::move(install)) {
    const std::wstring reports = ReportsFolder();
    had_log_ = testutil::PathExists(reports + L"reports.log");
    if (had_log_) log_ = testutil::ReadBytes(reports + L"reports.log");
    Forget();
  }
  ~InstallationState() { Forget(); }
  InstallationState(const InstallationState&) = delete;
  InstallationState& operator=(const InstallationState&) = delete;

 private:
  static std::wstring ProductData() { return LocalAppData() + L"Lumeno\\"; }
  static std::wstring ReportsFolder() { return ProductData() + L"Reports\\"; }

  void Forget() const {
    ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", nullptr);
    // The plug-ins remove their own launch entries and capture-device marker.
    const win::ScopedModule hookra(::LoadLibraryW(testutil::HostPath(ZORQ_HOOKRA_DLL).c_str()));
    using Destroy = int(WINAPI*)(int, LPCWSTR, LPCWSTR);
    if (auto destroy = Export<Destroy>(hookra.get(), "DestroyQuickLaunchCC")) {
      for (const int kind : {1, 2, 4, 8}) destroy(kind, install_.c_str(), L"Lumeno.exe");
    }
    const win::ScopedModule camsel(::LoadLibraryW(testutil::HostPath(ZORQ_CAMSEL32_DLL).c_str()));
    using Uninstall = int(WINAPI*)();
    if (auto uninstall = Export<Uninstall>(camsel.get(), "UninstVirtualCapturer")) uninstall();
    testutil::DeleteTree(install_);
    testutil::DeleteTree(ProductData() + L"Setup\\");
    for (const wchar_t* key : {setup::kUninstallKey, setup::kAppPathsKey}) {
      ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, key);
    }
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, setup::kUrlProtocolKey);

    const std::wstring reports = ReportsFolder();
    ::DeleteFileW((reports + L"pending.txt").c_str());
    if (had_log_) {
      testutil::WriteBytes(reports + L"reports.log", log_);
    } else {
      ::DeleteFileW((reports + L"reports.log").c_str());
      ::RemoveDirectoryW(reports.c_str());        // only when empty
      ::RemoveDirectoryW(ProductData().c_str());  // likewise
    }
  }

  std::wstring install_;
  bool had_log_ = false;
  std::string log_;
};

// What was seen of one installer run, in seconds from its start.
struct Run {
  bool ok = false;
  double exited = -1;
  double staging_seen = -1;
  std::vector<std::pair<double, std::string>> lines;  // journal lines as they appeared

  // The time the `nth` line (0-based) starting with `prefix` appeared, or -1.
  double At(const std::string& prefix, int nth = 0) const {
    for (const auto& line : lines) {
      if (line.second.compare(0, prefix.size(), prefix) == 0 && nth-- == 0) return line.first;
    }
    return -1;
  }
  int IndexOf(const std::string& prefix) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].second.compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    }
    return -1;
  }
};

// Appends the journal's complete lines beyond `offset`, stamped `now`.
void ReadNewLines(const std::wstring& journal, std::uint64_t* offset, std::string* partial,
                  double now, Run* run) {
  if (FileSize(journal) <= *offset) return;
  const std::string bytes = testutil::ReadBytes(journal);
  if (bytes.size() <= *offset) return;
  *partial += bytes.substr(static_cast<std::size_t>(*offset));
  *offset = bytes.size();
  std::size_t end;
  while ((end = partial->find('\n')) != std::string::npos) {
    run->lines.emplace_back(now, partial->substr(0, end));
    partial->erase(0, end + 1);
  }
}

// Starts `image` and watches it until it ends.
Run WatchInstaller(const std::wstring& image, const std::wstring& journal,
                   const std::wstring& staging) {
  Run run;
  ::DeleteFileW(journal.c_str());
  std::wstring command = L"\"" + image + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started = {};
  const Clock clock;
  if (!::CreateProcessW(image.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    return run;
  }
  const win::ScopedProcessInformation process(started);
  std::uint64_t offset = 0;
  std::string partial;
  for (;;) {
    const DWORD waited = ::WaitForSingleObject(process.process(), kPollMs);
    const double now = clock.Seconds();
    if (run.staging_seen < 0 && testutil::PathExists(staging)) run.staging_seen = now;
    ReadNewLines(journal, &offset, &partial, now, &run);
    if (waited == WAIT_OBJECT_0) {
      DWORD code = 1;
      ::GetExitCodeProcess(process.process(), &code);
      run.ok = code == 0;
      run.exited = now;
      break;
    }
    if (now > kRunBoundSeconds) {
      ::TerminateProcess(process.process(), 1);
      ::WaitForSingleObject(process.process(), INFINITE);
      break;
    }
  }
  return run;
}

void Phase(const char* what, double from, double to, double fixed) {
  if (from < 0 || to < 0) {
    std::printf("  %-52s    n/a (not seen)\n", what);
  } else if (fixed > 0) {
    std::printf("  %-52s %6.2f s  (fixed wait %.2f s, work %.2f s)\n", what, to - from, fixed,
                to - from - fixed);
  } else {
    std::printf("  %-52s %6.2f s\n", what, to - from);
  }
}

// The mediator's message rounds before each restored file, without its windows.
class PumpingSink : public setup::CCInstallBuilderEventNotify {
 public:
  void OnFileExtracted(const wchar_t*, std::uint32_t, std::uint32_t) override {
    setup::PumpTimes(kPumpRoundsPerFile);
  }
};

// Restores the image's client payload into a fresh `folder` as the installer does; answers
// the seconds taken, or -1 when the restore failed.
double TimeRestore(const std::wstring& image, const std::wstring& folder,
                   setup::CCInstallBuilderEventNotify* sink) {
  testutil::DeleteTree(folder);
  testutil::MakeFolders(folder);
  setup::PayloadPaths paths;
  if (!setup::MakePayloadPaths(folder.c_str(), image.c_str(), testutil::SevenZipDllPath().c_str(),
                               sink, &paths)) {
    return -1;
  }
  const Clock clock;
  const bool ok = setup::ExtractArchivePayload(paths) == 1;
  const double seconds = clock.Seconds();
  testutil::DeleteTree(folder);
  return ok ? seconds : -1;
}

// The seconds from the start of the restore into the staging folder to its end.
double RestorePhase(const Run& run, const std::wstring& staging, bool over_earlier) {
  const double start =
      over_earlier ? run.At("TermAuxiliaryInstance|") + kStopPumpWait : run.staging_seen;
  return run.At("TermRunningInstance|" + Narrow(staging) + "|") - start;
}

// Prints the run's phases; answers its fixed waits in seconds.
double Report(const char* title, const Run& run, const std::wstring& staging, bool over_earlier) {
  const std::string in_staging = "|" + Narrow(staging) + "|";
  const double stop_staging = run.At("TermRunningInstance" + in_staging);
  const double stop_staging_aux = run.At("TermAuxiliaryInstance" + in_staging);
  // Each created entry is two destroys, then the create: the first destroy ends the copy.
  const int first_create = run.IndexOf("CreateQuickLaunchCC|");
  const double copied = first_create >= 2 ? run.lines[first_create - 2].first : -1;
  const double registered = run.At("UninstVirtualCapturer|");
  const double report = run.At("InstallReport|");
  const double reported = run.At("PostInstallReport|");

  // Without an earlier installation the procedure's first trace is the staging folder;
  // with one, the stopping step on the earlier folder comes first.
  const double install_start = over_earlier ? run.At("TermRunningInstance|") : run.staging_seen;
  const double extraction_start = stop_staging - RestorePhase(run, staging, over_earlier);
  const double stop_staging_end = stop_staging_aux < 0 ? -1 : stop_staging_aux + kStopPumpWait;

  double fixed = kInstallTimerWait + 2 * kStopPumpWait + kReportWait;
  std::printf("%s: %.2f s end to end%s\n", title, run.exited, run.ok ? "" : "   FAILED");
  Phase("start-up, engine restored and loaded, wizard shown", 0, install_start - kInstallTimerWait,
        0);
  Phase("install timer after the start request", install_start - kInstallTimerWait, install_start,
        kInstallTimerWait);
  if (over_earlier) {
    fixed += 2 * kStopPumpWait;
    Phase("stopping step, earlier folder", install_start, extraction_start, 2 * kStopPumpWait);
  }
  Phase("payload restored into the staging folder", extraction_start, stop_staging, 0);
  Phase("stopping step, staging folder", stop_staging, stop_staging_end, 2 * kStopPumpWait);
  if (over_earlier) {
    // Removing the earlier installation's launch entries ends with the last destroy before
    // the two of the first created entry.
    const double entries_removed = first_create >= 3 ? run.lines[first_create - 3].first : -1;
    Phase("earlier launch entries removed", stop_staging_end, entries_removed, 0);
    Phase("earlier installation removed, files copied", entries_removed, copied, 0);
  } else {
    Phase("files copied into the install folder", stop_staging_end, copied, 0);
  }
  Phase("launch entries, URL protocol, registration", copied, registered, 0);
  Phase("capture device, 100 %, the wizard's close request", registered, report, 0);
  Phase("installation report", report, reported, kReportWait);
  Phase("close, end of the program", reported, run.exited, 0);
  std::printf("  fixed waits %.2f s, work %.2f s\n", fixed, run.exited - fixed);
  return fixed;
}

}  // namespace

int wmain() {
  testutil::TempFolder temp;
  const std::wstring client = temp / L"client\\";
  const std::wstring ui = temp / L"ui\\";
  const std::wstring install = temp / L"Program Files\\Lumeno\\";
  const std::wstring journal = temp / L"journal.txt";
  const std::wstring answers = temp / L"answers.ini";
  const std::wstring image = temp / L"image\\Installer.exe";
  const std::wstring staging = LocalAppData() + L"Lumeno\\Setup\\PreInst\\";

  const std::uint64_t client_bytes = MakeClient(client);
  testutil::MakeFolders(ui);
  testutil::MakeFolders(temp / L"image\\");
  bool copied = ::CopyFileW(testutil::SevenZipDllPath().c_str(), (ui + L"7z.dll").c_str(), FALSE) &&
                ::CopyFileW(testutil::HostPath(ZORQ_PARVEL_DLL).c_str(),
                            (ui + L"Parvel.dll").c_str(), FALSE) &&
                ::CopyFileW(testutil::HostPath(ZORQ_HOOKRA_DLL).c_str(),
                            (ui + L"Hookra.dll").c_str(), FALSE) &&
                ::CopyFileW(testutil::HostPath(ZORQ_HOOKRA_DLL).c_str(),
                            (client + L"Hookra.dll").c_str(), FALSE) &&
                ::CopyFileW(testutil::HostPath(ZORQ_CAMSEL32_DLL).c_str(),
                            (client + L"Camsel32.dll").c_str(), FALSE) &&
                ::CopyFileW(testutil::HostPath(ZORQ_INSTALLER_EXE).c_str(), image.c_str(), FALSE);
  if (!copied) {
    std::fprintf(stderr, "cannot assemble the installer's parts from the build tree\n");
    return 1;
  }
  const Clock pack_clock;
  const testutil::ProcessResult packed = testutil::RunProcess(
      testutil::QuotedArgument(testutil::HostPath(ZORQ_SETUPPACK_EXE)) +
          L" image --password --ui " + testutil::QuotedArgument(ui) + L" --client " +
          testutil::QuotedArgument(client) + L" " + testutil::QuotedArgument(image),
      temp.path(), L"", kPackBoundMs);
  const double pack_seconds = pack_clock.Seconds();
  if (packed.exit_code != 0) {
    std::fprintf(stderr, "SetupPack image failed:\n%s\n", packed.output.c_str());
    return 1;
  }
  const std::wstring archive = temp / L"client.7z";
  const testutil::ProcessResult archived =
      testutil::RunSevenZipTool(L"a -t7z \"" + archive + L"\" *", client);
  if (archived.exit_code != 0) {
    std::fprintf(stderr, "7z.exe a failed:\n%s\n", archived.output.c_str());
    return 1;
  }
  const std::string settings = "[Wizard]\r\nFolder=" + Narrow(install) +
                               "\r\nAutorun=0\r\nEntry1=0\r\nEntry4=0\r\nStart=1\r\n"
                               "CancelAfterFiles=0\r\nFinish=0\r\n";
  if (!testutil::WriteBytes(answers, settings)) return 1;

  std::size_t client_files = 0;
  for (const std::wstring& entry : testutil::ListTree(client))
    client_files += entry.back() != L'\\';
  std::printf(
      "client: %zu files, %.1f MB; installer image: %.1f MB (SetupPack image %.1f s); "
      "7z archive: %.1f MB (7z.exe defaults)\n",
      client_files, client_bytes / 1e6, FileSize(image) / 1e6, pack_seconds,
      FileSize(archive) / 1e6);

  std::vector<Run> runs;
  {
    InstallationState state(install);
    ::SetEnvironmentVariableW(L"PARVEL_ANSWERS", answers.c_str());
    for (int round = 0; round < 2; ++round) {
      ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", journal.c_str());
      runs.push_back(WatchInstaller(image, journal, staging));
      ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", nullptr);
      if (!runs.back().ok || testutil::ListTree(install) != testutil::ListTree(client)) {
        std::fprintf(stderr, "installation %d failed or left other files than the client's\n",
                     round + 1);
        return 1;
      }
    }
    ::SetEnvironmentVariableW(L"PARVEL_ANSWERS", nullptr);
  }

  const std::wstring extracted = temp / L"extracted\\";
  const std::wstring extract_arguments = L"x -y \"-o" + extracted + L"\" \"" + archive + L"\"";
  double seven_zip = 1e9;
  for (int round = 0; round < kSevenZipRounds; ++round) {
    const Clock clock;
    const bool ok = testutil::RunSevenZipTool(extract_arguments, temp.path()).exit_code == 0;
    seven_zip = std::min(seven_zip, clock.Seconds());
    if (!ok || testutil::ListTree(extracted) != testutil::ListTree(client)) {
      std::fprintf(stderr, "7z.exe x failed\n");
      return 1;
    }
    testutil::DeleteTree(extracted);
  }

  // The installer's restore step in this process: alone, then with the message rounds.
  const std::wstring restored = temp / L"restored\\";
  double restore_alone = 1e9;
  for (int round = 0; round < kSevenZipRounds; ++round) {
    restore_alone = std::min(restore_alone, TimeRestore(image, restored, nullptr));
  }
  PumpingSink pumping;
  const double restore_pumping = TimeRestore(image, restored, &pumping);
  // The same with one shown top-level window on the display, as the installer has.
  const HWND window =
      ::CreateWindowExW(0, L"STATIC", L"bench_install", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                        200, nullptr, nullptr, nullptr, nullptr);
  setup::PumpTimes(100);  // the window shows before the clock starts
  const double restore_windowed = TimeRestore(image, restored, &pumping);
  if (window) ::DestroyWindow(window);
  if (restore_alone < 0 || restore_pumping < 0 || restore_windowed < 0) {
    std::fprintf(stderr, "the payload could not be restored from the image\n");
    return 1;
  }

  const double fixed = Report("first installation", runs[0], staging, false);
  const double fixed_over = Report("installation over it (same image)", runs[1], staging, true);
  std::printf("7z.exe x of the same files, best of %d: %.2f s\n", kSevenZipRounds, seven_zip);
  const double rounds = static_cast<double>(client_files) * kPumpRoundsPerFile;
  std::printf(
      "the restore step in this process: alone (best of %d) %.2f s; with %d message rounds "
      "per file: no window %.2f s (%.1f us a round), one shown window %.2f s (%.1f us a round)\n",
      kSevenZipRounds, restore_alone, kPumpRoundsPerFile, restore_pumping,
      (restore_pumping - restore_alone) * 1e6 / rounds, restore_windowed,
      (restore_windowed - restore_alone) * 1e6 / rounds);
  std::printf("  in the installers: %.1f and %.1f us a round\n",
              (RestorePhase(runs[0], staging, false) - restore_alone) * 1e6 / rounds,
              (RestorePhase(runs[1], staging, true) - restore_alone) * 1e6 / rounds);
  std::printf(
      "ratios to 7z.exe x: first installation %.1f (its work %.1f), over it %.1f (its work %.1f)\n",
      runs[0].exited / seven_zip, (runs[0].exited - fixed) / seven_zip, runs[1].exited / seven_zip,
      (runs[1].exited - fixed_over) / seven_zip);
  return 0;
}
