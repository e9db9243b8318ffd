// Whole installations by real installer processes under the unattended wizard: images
// assembled by SetupPack from a copy of Installer.exe, the stand-in plug-ins keeping a
// call journal, results read back from the files and registry of this Wine prefix.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/peer_message.h"
#include "app/tests/installer_process.h"
#include "payload/combined/tests/combined_test_support.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"
#include "setup/registration.h"
#include "setup/registry_values.h"
#include "testutil/test_files.h"
#include "win/scoped_handle.h"

namespace setup {
namespace {

using testutil::PathExists;
using testutil::QuotedArgument;
using testutil::ReadTree;
using testutil::TempFolder;
using testutil::Tree;
using testutil::WriteBytes;
using testutil::WriteTree;

constexpr DWORD kRunBoundMs = 180000;

std::wstring SetupFolder() {
  wchar_t path[MAX_PATH] = {};
  EXPECT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path)));
  return std::wstring(path) + L"\\Lumeno\\Setup\\";
}

std::wstring Utf16(const std::string& text) {
  std::wstring wide(static_cast<size_t>(::MultiByteToWideChar(
                        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                    L'\0');
  if (!wide.empty()) {
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                          static_cast<int>(wide.size()));
  }
  return wide;
}

std::wstring Text(HKEY root, const wchar_t* key, const wchar_t* name) {
  std::wstring text;
  ReadTextValue(root, key, name, &text);
  return text;
}

// Journal lines whose export is `name`, without the export.
std::vector<std::wstring> Calls(const std::vector<std::wstring>& journal,
                                const std::wstring& name) {
  std::vector<std::wstring> calls;
  for (const std::wstring& line : journal) {
    if (line.compare(0, name.size() + 1, name + L"|") == 0)
      calls.push_back(line.substr(name.size() + 1));
  }
  return calls;
}

// The wizard's progress, in the order received.
std::vector<int> Progress(const std::vector<std::wstring>& wizard) {
  std::vector<int> percents;
  for (const std::wstring& percent : Calls(wizard, L"SetProgress"))
    percents.push_back(std::stoi(percent));
  return percents;
}

// The course of a run as the wizard saw it: its set-up, requests, cancel notice and close,
// without progress, files and questions.
std::vector<std::wstring> Course(const std::vector<std::wstring>& wizard) {
  std::vector<std::wstring> course;
  for (const std::wstring& line : wizard) {
    const std::wstring call = line.substr(0, line.find(L'|'));
    for (const wchar_t* kept :
         {L"Initialize", L"Show", L"Sent", L"OnInstallCancelled", L"Close", L"Activate"}) {
      if (call == kept) course.push_back(line);
    }
  }
  return course;
}

std::wstring WithoutBackslash(std::wstring folder) {
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder;
}

struct Answers {
  int autorun = 0;
  int entry1 = 1;
  int entry4 = 0;
  int cancel_after_files = 0;
  int finish = 0;
  int start = 1;
  // An engine that misbehaves: asks again for the installation, answers a folder as is.
  int repeat_install_after_files = 0;
  int repeat_finish = 0;
  std::string answered_folder;
};

// The wizard's choices and steps; the engine behaves.
Answers Chosen(int autorun, int entry1, int entry4, int cancel_after_files, int finish) {
  Answers answers;
  answers.autorun = autorun;
  answers.entry1 = entry1;
  answers.entry4 = entry4;
  answers.cancel_after_files = cancel_after_files;
  answers.finish = finish;
  return answers;
}

// The entries of `journal` among `names`, in journal order.
std::vector<std::wstring> EntriesAmong(const std::vector<std::wstring>& journal,
                                       const std::vector<std::wstring>& names) {
  std::vector<std::wstring> entries;
  for (const std::wstring& line : journal) {
    const std::wstring entry = line.substr(0, line.find(L'|'));
    if (std::find(names.begin(), names.end(), entry) != names.end()) entries.push_back(entry);
  }
  return entries;
}

class InstallProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(clean_state_.clean());
    install_ = temp_ / L"Program Files\\Lumeno\\";
    journal_ = temp_ / L"journal.txt";
    wizard_journal_ = temp_ / L"wizard_journal.txt";
    client_marker_ = temp_ / L"client_started.txt";
    ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", journal_.c_str());
    ::SetEnvironmentVariableW(L"PARVEL_JOURNAL", wizard_journal_.c_str());
    ::SetEnvironmentVariableW(L"ZORQ_TEST_CLIENT_MARKER", client_marker_.c_str());
  }
  void TearDown() override {
    ::SetEnvironmentVariableW(L"PARVEL_ANSWERS", nullptr);
    ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", nullptr);
    ::SetEnvironmentVariableW(L"PARVEL_JOURNAL", nullptr);
    ::SetEnvironmentVariableW(L"PLUGIN_HOLD_REPORT", nullptr);
  }

  static std::wstring Built(const char* path) { return testutil::HostPath(path); }

  // A copy of Installer.exe; its placeholder payload resources are what SetupPack replaces.
  std::wstring BlankImage(const std::wstring& path) {
    EXPECT_TRUE(testutil::MakeFolders(path.substr(0, path.find_last_of(L'\\') + 1)));
    EXPECT_TRUE(::CopyFileW(InstallerExe().c_str(), path.c_str(), FALSE));
    return path;
  }

  void SetupPack(const std::wstring& arguments) {
    const auto result = testutil::RunProcess(
        QuotedArgument(Built(ZORQ_SETUPPACK_EXE)) + L" " + arguments, temp_.path());
    ASSERT_EQ(0u, result.exit_code) << result.output;
  }

  // An installer in `name`\ whose "UIENGINE" holds the wizard and the plug-in (each
  // optional) and whose "ARCHIVER" holds `client` with the plug-ins (the capture device's
  // optional) and the client program.
  std::wstring MakeInstaller(const std::wstring& name, const Tree& client, bool with_wizard = true,
                             bool with_plugins = true, bool with_capturer = true,
                             bool client_in_ui = false) {
    const std::wstring ui = temp_ / (name + L"_ui\\");
    const std::wstring payload = temp_ / (name + L"_client\\");
    EXPECT_TRUE(testutil::MakeFolders(ui));
    EXPECT_TRUE(::CopyFileW(testutil::SevenZipDllPath().c_str(), (ui + L"7z.dll").c_str(), FALSE));
    if (with_wizard) {
      EXPECT_TRUE(::CopyFileW(Built(ZORQ_PARVEL_DLL).c_str(), (ui + L"Parvel.dll").c_str(), FALSE));
    }
    WriteTree(payload, client);
    if (with_plugins) {
      EXPECT_TRUE(::CopyFileW(Built(ZORQ_HOOKRA_DLL).c_str(), (ui + L"Hookra.dll").c_str(), FALSE));
      EXPECT_TRUE(
          ::CopyFileW(Built(ZORQ_HOOKRA_DLL).c_str(), (payload + L"Hookra.dll").c_str(), FALSE));
      if (with_capturer) {
        EXPECT_TRUE(::CopyFileW(Built(ZORQ_CAMSEL32_DLL).c_str(),
                                (payload + L"Camsel32.dll").c_str(), FALSE));
      }
    }
    EXPECT_TRUE(
        ::CopyFileW(Built(ZORQ_TEST_CLIENT_EXE).c_str(), (payload + L"Lumeno.exe").c_str(), FALSE));
    if (client_in_ui) {
      EXPECT_TRUE(
          ::CopyFileW(Built(ZORQ_TEST_CLIENT_EXE).c_str(), (ui + L"Lumeno.exe").c_str(), FALSE));
    }
    const std::wstring image = BlankImage(temp_ / (name + L"\\Installer.exe"));
    SetupPack(L"image --password --ui " + QuotedArgument(ui) + L" --client " +
              QuotedArgument(payload) + L" " + QuotedArgument(image));
    return image;
  }

  // "Uninst.exe" beside `image`, carrying the catalog of `installed`.
  void PlaceUninstaller(const std::wstring& image, const std::wstring& installed) {
    const std::wstring uninstaller = image.substr(0, image.find_last_of(L'\\') + 1) + L"Uninst.exe";
    BlankImage(uninstaller);
    SetupPack(L"uninstaller --installed " + QuotedArgument(installed) + L" " +
              QuotedArgument(uninstaller));
  }

  void Answer(const Answers& answers) {
    const std::wstring path = temp_ / L"answers.ini";
    const std::string text =
        "[Wizard]\r\nFolder=" + Narrow(install_) +
        "\r\nAutorun=" + std::to_string(answers.autorun) +
        "\r\nEntry1=" + std::to_string(answers.entry1) +
        "\r\nEntry4=" + std::to_string(answers.entry4) +
        "\r\nStart=" + std::to_string(answers.start) +
        "\r\nCancelAfterFiles=" + std::to_string(answers.cancel_after_files) +
        "\r\nFinish=" + std::to_string(answers.finish) +
        "\r\nRepeatInstallAfterFiles=" + std::to_string(answers.repeat_install_after_files) +
        "\r\nRepeatFinish=" + std::to_string(answers.repeat_finish) +
        "\r\nAnsweredFolder=" + answers.answered_folder + "\r\n";
    ASSERT_TRUE(WriteBytes(path, text));
    ::SetEnvironmentVariableW(L"PARVEL_ANSWERS", path.c_str());
  }

  static std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());  // the test's paths are ASCII
  }

  // Runs `image` to its end and answers its exit code; the journals of the run in Journal()
  // and WizardJournal().
  DWORD Run(const std::wstring& image) {
    if (HasFailure()) return 0xFFFFFFFF;  // the image or its answers could not be made
    ::DeleteFileW(journal_.c_str());
    ::DeleteFileW(wizard_journal_.c_str());
    testutil::ChildProcess installer(image, L"");
    EXPECT_TRUE(installer.started());
    DWORD code = 0xFFFFFFFF;
    EXPECT_TRUE(installer.WaitForExit(kRunBoundMs, &code));
    return code;
  }

  std::vector<std::wstring> Journal() const { return Lines(journal_); }
  // Waits until the journal holds a line of `entry`, while `process` runs.
  bool WaitForJournalEntry(const testutil::ChildProcess& process, const std::wstring& entry) const {
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < kRunBoundMs) {
      if (!EntriesAmong(Journal(), {entry}).empty()) return true;
      if (::WaitForSingleObject(process.handle(), 20) != WAIT_TIMEOUT) break;
    }
    return !EntriesAmong(Journal(), {entry}).empty();
  }
  std::vector<std::wstring> WizardJournal() const { return Lines(wizard_journal_); }
  static std::vector<std::wstring> Lines(const std::wstring& path) {
    std::vector<std::wstring> lines;
    for (const std::string& line : testutil::ReadLines(path)) lines.push_back(Utf16(line));
    return lines;
  }

  static Tree ClientFiles() {
    return {
        {L"Uninst.exe", "uninstaller"}, {L"data\\lesson.dat", "lesson"}, {L"readme.txt", "hello"}};
  }
  // What an installation of ClientFiles() leaves in the install folder.
  static Tree InstalledFiles(const Tree& installed, bool with_plugins = true) {
    Tree files = installed;
    files[L"Lumeno.exe"] = testutil::ReadBytes(Built(ZORQ_TEST_CLIENT_EXE));
    if (with_plugins) {
      files[L"Hookra.dll"] = testutil::ReadBytes(Built(ZORQ_HOOKRA_DLL));
      files[L"Camsel32.dll"] = testutil::ReadBytes(Built(ZORQ_CAMSEL32_DLL));
    }
    return files;
  }

  // No earlier installation, and none left behind.
  CleanInstallState clean_state_;
  TempFolder temp_;
  std::wstring install_;
  std::wstring journal_;
  std::wstring wizard_journal_;
  std::wstring client_marker_;
};

TEST_F(InstallProcessTest, FirstInstallationCopiesRegistersAndStartsTheClient) {
  const std::wstring image = MakeInstaller(L"first", ClientFiles());
  Answer(Chosen(/*autorun=*/0, /*entry1=*/1, /*entry4=*/0, /*cancel_after_files=*/0, /*finish=*/1));
  EXPECT_EQ(0u, Run(image));

  EXPECT_EQ(InstalledFiles(ClientFiles()), ReadTree(install_));
  EXPECT_EQ(install_ + L"Lumeno.exe", Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon"));
  EXPECT_EQ(install_ + L"Uninst.exe", Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString"));
  EXPECT_EQ(install_, Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallSource"));
  EXPECT_EQ(L"Lumeno", Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName"));
  EXPECT_TRUE(IsMarkedInstalled());
  EXPECT_EQ(L"\"" + install_ + L"Lumeno.exe\" %1",
            Text(HKEY_CLASSES_ROOT, kUrlCommandKey, nullptr));
  EXPECT_TRUE(PathExists(client_marker_));

  const std::wstring staging = SetupFolder() + L"PreInst\\";
  const std::vector<std::wstring> journal = Journal();
  const std::wstring in_staging = L"|cwd=" + WithoutBackslash(staging);
  // No earlier installation: only the restored files' programs are asked to stop.
  EXPECT_EQ(std::vector<std::wstring>{staging + in_staging},
            Calls(journal, L"TermRunningInstance"));
  EXPECT_EQ(4u, Calls(journal, L"DestroyQuickLaunchCC").size());  // 2 per created entry
  EXPECT_EQ((std::vector<std::wstring>{L"1|" + install_ + L"|Lumeno.exe" + in_staging,
                                       L"2|" + install_ + L"|Lumeno.exe" + in_staging}),
            Calls(journal, L"CreateQuickLaunchCC"));
  EXPECT_EQ((std::vector<std::wstring>{in_staging.substr(1)}),
            Calls(journal, L"UninstVirtualCapturer"));
  EXPECT_EQ((std::vector<std::wstring>{in_staging.substr(1)}),
            Calls(journal, L"InstallVirtualCapturer"));
  EXPECT_EQ((std::vector<std::wstring>{L"0x00000000||run|0" + in_staging}),
            Calls(journal, L"InstallReport"));
  EXPECT_EQ(1u, Calls(journal, L"PostInstallReport").size());

  const std::vector<std::wstring> wizard = WizardJournal();
  EXPECT_EQ(
      (std::vector<std::wstring>{L"Initialize|" + SetupFolder() + L"InstUIEngine\\", L"Show||0",
                                 L"Sent|1315", L"Sent|1317|1", L"Close", L"Sent|1319"}),
      Course(wizard));
  // One file line per extracted file, with its name (no folder) and its stored size;
  // 0..90 over the extraction, then 95, 98 and 100.
  std::vector<std::wstring> expected_files;
  for (const auto& file : InstalledFiles(ClientFiles()))
    expected_files.push_back(file.first.substr(file.first.find_last_of(L'\\') + 1));
  std::vector<std::wstring> files;
  for (const std::wstring& call : Calls(wizard, L"SetCurrentFile")) {
    const size_t bar = call.find(L'|');
    files.push_back(call.substr(0, bar));
    EXPECT_LT(0, std::stoi(call.substr(bar + 1))) << call;
  }
  std::sort(expected_files.begin(), expected_files.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(expected_files, files);
  const std::vector<int> progress = Progress(wizard);
  ASSERT_EQ(files.size() + 3, progress.size());
  const std::vector<int> extraction(progress.begin(), progress.end() - 3);
  EXPECT_TRUE(std::is_sorted(extraction.begin(), extraction.end()));
  EXPECT_LE(0, extraction.front());
  EXPECT_EQ(90, extraction.back());
  EXPECT_EQ((std::vector<int>{95, 98, 100}), std::vector<int>(progress.end() - 3, progress.end()));
}

TEST_F(InstallProcessTest, OverAnEarlierInstallationTheCatalogSaysWhatGoes) {
  const std::wstring first = MakeInstaller(L"first", ClientFiles());
  Answer(Chosen(0, 1, 0, 0, 0));
  ASSERT_EQ(0u, Run(first));
  ASSERT_EQ(InstalledFiles(ClientFiles()), ReadTree(install_));
  const std::wstring listed = temp_ / L"listed\\";
  WriteTree(listed, InstalledFiles(ClientFiles()));
  ASSERT_TRUE(WriteBytes(install_ + L"user.cfg", "mine"));  // unlisted: stays

  const Tree second_files = {{L"Uninst.exe", "uninstaller 2"}, {L"new.dat", "new"}};
  const std::wstring second = MakeInstaller(L"second", second_files);
  PlaceUninstaller(second, listed);
  Answer(Chosen(1, 0, 1, 0, 0));
  EXPECT_EQ(0u, Run(second));

  Tree expected = InstalledFiles(second_files);
  expected[L"user.cfg"] = "mine";
  EXPECT_EQ(expected, ReadTree(install_));
  EXPECT_FALSE(PathExists(install_ + L"data"));

  const std::vector<std::wstring> journal = Journal();
  const std::wstring staging = SetupFolder() + L"PreInst\\";
  // Asked before the restore (the earlier folder) and after it (the staging folder).
  EXPECT_EQ((std::vector<std::wstring>{install_ + L"|cwd=" + WithoutBackslash(install_),
                                       staging + L"|cwd=" + WithoutBackslash(staging)}),
            Calls(journal, L"TermRunningInstance"));
  std::vector<std::wstring> removed_entries;
  for (const wchar_t* kind : {L"1", L"2", L"8", L"4"}) {
    for (const wchar_t* exe : {L"ZorqClient.exe", L"Lumeno.exe"}) {
      removed_entries.push_back(std::wstring(kind) + L"|" + install_ + L"|" + exe + L"|cwd=" +
                                WithoutBackslash(staging));
    }
  }
  const std::vector<std::wstring> destroyed = Calls(journal, L"DestroyQuickLaunchCC");
  ASSERT_GE(destroyed.size(), removed_entries.size());
  EXPECT_EQ(removed_entries, std::vector<std::wstring>(destroyed.begin(),
                                                       destroyed.begin() + removed_entries.size()));
  std::vector<std::wstring> kinds;
  for (const std::wstring& call : Calls(journal, L"CreateQuickLaunchCC"))
    kinds.push_back(call.substr(0, 1));
  EXPECT_EQ((std::vector<std::wstring>{L"8", L"2", L"4"}), kinds);
}

TEST_F(InstallProcessTest, OverAnEarlierInstallationWithoutCatalogTheFolderIsEmptied) {
  const std::wstring first = MakeInstaller(L"first", ClientFiles());
  Answer(Chosen(0, 1, 0, 0, 0));
  ASSERT_EQ(0u, Run(first));
  ASSERT_TRUE(WriteBytes(install_ + L"user.cfg", "mine"));

  const Tree second_files = {{L"Uninst.exe", "uninstaller 2"}, {L"new.dat", "new"}};
  const std::wstring second = MakeInstaller(L"second", second_files);
  Answer(Chosen(0, 1, 0, 0, 0));
  EXPECT_EQ(0u, Run(second));
  EXPECT_EQ(InstalledFiles(second_files), ReadTree(install_));
}

TEST_F(InstallProcessTest, CancelDuringExtractionCopiesAndRegistersNothing) {
  // The report goes through the staging folder, whose plug-in the cancel may come before:
  // the copy restored into the user-interface folder is taken then.
  const std::wstring image = MakeInstaller(L"cancel", ClientFiles());
  Answer(Chosen(0, 1, 0, /*cancel_after_files=*/1, 0));
  EXPECT_EQ(0u, Run(image));

  EXPECT_FALSE(PathExists(install_));
  EXPECT_FALSE(IsMarkedInstalled());
  std::wstring none;
  EXPECT_FALSE(ReadTextValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallSource", &none));
  const std::vector<std::wstring> journal = Journal();
  EXPECT_TRUE(Calls(journal, L"CreateQuickLaunchCC").empty());
  EXPECT_TRUE(Calls(journal, L"InstallVirtualCapturer").empty());
  const std::vector<std::wstring> reports = Calls(journal, L"InstallReport");
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(0u, reports[0].rfind(L"0xC0000005||close|0|", 0)) << reports[0];
  EXPECT_FALSE(PathExists(client_marker_));

  // The cancel follows the first file: the extraction goes on without progress, then 95
  // and 100 but no 98, the cancel notice and the close.
  const std::vector<std::wstring> wizard = WizardJournal();
  EXPECT_EQ((std::vector<std::wstring>{L"Initialize|" + SetupFolder() + L"InstUIEngine\\",
                                       L"Show||0", L"Sent|1315", L"Sent|1317|2",
                                       L"OnInstallCancelled", L"Close", L"Sent|1319"}),
            Course(wizard));
  EXPECT_EQ(1u, Calls(wizard, L"SetCurrentFile").size());
  const std::vector<int> progress = Progress(wizard);
  ASSERT_EQ(3u, progress.size());
  EXPECT_LE(progress[0], 90);
  EXPECT_EQ(95, progress[1]);
  EXPECT_EQ(100, progress[2]);
}

// A second installer started during a run hands over to the first, whose wizard is
// brought forward (twice: by the shared-section step and by the final activate command);
// the wizard is then cancelled before anything was installed.
TEST_F(InstallProcessTest, SecondInstallerActivatesTheRunningWizard) {
  const std::wstring image = MakeInstaller(L"active", ClientFiles());
  Answers waiting;
  waiting.start = 0;
  Answer(waiting);
  ASSERT_FALSE(HasFailure());
  testutil::ChildProcess first(image, L"");
  const HWND wizard = testutil::WaitForShownWindow(first, L"Lumeno Setup", nullptr);
  ASSERT_NE(nullptr, wizard);

  testutil::ChildProcess second(image, L"");
  DWORD code = 0xFFFFFFFF;
  EXPECT_TRUE(second.WaitForExit(kRunBoundMs, &code));
  EXPECT_EQ(0u, code);
  ::PostMessageW(wizard, WM_CLOSE, 0, 0);
  EXPECT_TRUE(first.WaitForExit(kRunBoundMs, &code));
  EXPECT_EQ(0u, code);

  EXPECT_EQ(
      (std::vector<std::wstring>{L"Initialize|" + SetupFolder() + L"InstUIEngine\\", L"Show||0",
                                 L"Activate", L"Activate", L"Sent|1317|2", L"Sent|1319"}),
      Course(WizardJournal()));
  EXPECT_FALSE(PathExists(install_));
  // A cancel before any installation reports nothing: no plug-in was called at all.
  EXPECT_EQ(std::vector<std::wstring>{}, Journal());
}

TEST_F(InstallProcessTest, StagingFolderInUseMovesToTheNextNumber) {
  const std::wstring image = MakeInstaller(L"busy", ClientFiles());
  const std::wstring busy = SetupFolder() + L"PreInst\\busy.dat";
  WriteTree(SetupFolder() + L"PreInst\\", {{L"busy.dat", "in use"}});
  win::ScopedHandle held(::CreateFileW(busy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held.valid());
  Answer(Chosen(0, 1, 0, 0, 0));
  EXPECT_EQ(0u, Run(image));

  EXPECT_EQ(InstalledFiles(ClientFiles()), ReadTree(install_));
  const std::wstring staging = SetupFolder() + L"PreInst1\\";
  EXPECT_EQ(std::vector<std::wstring>{staging + L"|cwd=" + WithoutBackslash(staging)},
            Calls(Journal(), L"TermRunningInstance"));
}

// The report waits 1500 ms between its two calls, longer than a second installer waits for
// an answer: the frame answers throughout. The plug-in holds the report until the peer's
// message is pending, and one journal for wizard and plug-ins keeps the calls in order.
TEST_F(InstallProcessTest, FrameAnswersPeersDuringTheReportWait) {
  const std::wstring image = MakeInstaller(L"report", ClientFiles());
  Answer(Chosen(0, 1, 0, 0, /*finish=*/0));
  ::SetEnvironmentVariableW(L"PARVEL_JOURNAL", journal_.c_str());
  ::SetEnvironmentVariableW(L"PLUGIN_HOLD_REPORT", L"1");
  ASSERT_FALSE(HasFailure());
  testutil::ChildProcess installer(image, L"");
  const HWND frame = testutil::WaitForWindow(installer, kSetupFrameTitle, nullptr);
  ASSERT_NE(nullptr, frame);
  ASSERT_TRUE(WaitForJournalEntry(installer, L"InstallReport"));
  EXPECT_EQ(0, SendPeerCommand(frame, kPeerCommandActivate, 0));
  DWORD code = 0xFFFFFFFF;
  EXPECT_TRUE(installer.WaitForExit(kRunBoundMs, &code));
  EXPECT_EQ(0u, code);

  EXPECT_EQ((std::vector<std::wstring>{L"InstallReport", L"Activate", L"PostInstallReport"}),
            EntriesAmong(Journal(), {L"InstallReport", L"Activate", L"PostInstallReport"}));
}

// A start request repeated while the files are restored: one installation, not one nested
// inside the other (which would empty the staging folder being restored into).
TEST_F(InstallProcessTest, RepeatedStartRequestDuringTheInstallationIsIgnored) {
  const std::wstring image = MakeInstaller(L"repeat", ClientFiles());
  Answers answers;
  answers.repeat_install_after_files = 1;
  Answer(answers);
  EXPECT_EQ(0u, Run(image));

  EXPECT_EQ(InstalledFiles(ClientFiles()), ReadTree(install_));
  const std::vector<std::wstring> journal = Journal();
  EXPECT_EQ(1u, Calls(journal, L"TermRunningInstance").size());
  EXPECT_EQ(1u, Calls(journal, L"InstallReport").size());
  const std::vector<std::wstring> wizard = WizardJournal();
  EXPECT_EQ((std::vector<std::wstring>{L"Initialize|" + SetupFolder() + L"InstUIEngine\\",
                                       L"Show||0", L"Sent|1315", L"Sent|1315", L"Sent|1317|0",
                                       L"Close", L"Sent|1319"}),
            Course(wizard));
  const std::vector<int> progress = Progress(wizard);
  EXPECT_EQ(1, std::count(progress.begin(), progress.end(), 100));
  EXPECT_EQ(InstalledFiles(ClientFiles()).size(), Calls(wizard, L"SetCurrentFile").size());
}

// The report's wait dispatches messages, so a second finish request can arrive inside the
// first: it is ignored, and the report is sent and the client started once.
TEST_F(InstallProcessTest, RepeatedFinishRequestDuringTheReportIsIgnored) {
  const std::wstring image = MakeInstaller(L"refinish", ClientFiles());
  Answers answers;
  answers.finish = 1;
  answers.repeat_finish = 1;
  Answer(answers);
  EXPECT_EQ(0u, Run(image));

  EXPECT_EQ(InstalledFiles(ClientFiles()), ReadTree(install_));
  const std::vector<std::wstring> journal = Journal();
  EXPECT_EQ(1u, Calls(journal, L"InstallReport").size());
  EXPECT_EQ(1u, Calls(journal, L"PostInstallReport").size());
  EXPECT_EQ((std::vector<std::wstring>{L"Initialize|" + SetupFolder() + L"InstUIEngine\\",
                                       L"Show||0", L"Sent|1315", L"Sent|1317|1", L"Sent|1317|1",
                                       L"Close", L"Sent|1319"}),
            Course(WizardJournal()));
  EXPECT_EQ(1u, testutil::ReadLines(client_marker_).size());  // started once
}

// An engine answering a relative install folder: nothing is copied, and the client is not
// started through it (here it would be the program of that name in the current directory,
// the user-interface folder).
TEST_F(InstallProcessTest, RelativeInstallFolderStartsNoClient) {
  const std::wstring image = MakeInstaller(L"relative", ClientFiles(), true, true, true,
                                           /*client_in_ui=*/true);
  Answers answers;
  answers.finish = 1;
  answers.answered_folder = ".\\";
  Answer(answers);
  EXPECT_EQ(0u, Run(image));

  EXPECT_FALSE(PathExists(install_));
  EXPECT_FALSE(IsMarkedInstalled());
  EXPECT_FALSE(PathExists(client_marker_));
  EXPECT_EQ(
      (std::vector<std::wstring>{L"Initialize|" + SetupFolder() + L"InstUIEngine\\", L"Show||0",
                                 L"Sent|1315", L"Sent|1317|1", L"Close", L"Sent|1319"}),
      Course(WizardJournal()));
}

// A payload without the capture device's plug-in, and a copy planted beside the installer
// (where a downloaded installer's neighbours lie): the planted copy is never loaded.
TEST_F(InstallProcessTest, PluginPlantedBesideTheInstallerIsNotLoaded) {
  const std::wstring image =
      MakeInstaller(L"planted", ClientFiles(), true, true, /*with_capturer=*/false);
  ASSERT_TRUE(::CopyFileW(
      Built(ZORQ_CAMSEL32_DLL).c_str(),
      (image.substr(0, image.find_last_of(L'\\') + 1) + L"Camsel32.dll").c_str(), FALSE));
  Answer(Chosen(0, 1, 0, 0, 0));
  EXPECT_EQ(0u, Run(image));

  Tree expected = InstalledFiles(ClientFiles());
  expected.erase(L"Camsel32.dll");
  EXPECT_EQ(expected, ReadTree(install_));
  const std::vector<std::wstring> journal = Journal();
  EXPECT_FALSE(Calls(journal, L"TermRunningInstance").empty());  // the journal is written
  EXPECT_TRUE(Calls(journal, L"UninstVirtualCapturer").empty());
  EXPECT_TRUE(Calls(journal, L"InstallVirtualCapturer").empty());
}

TEST_F(InstallProcessTest, MissingPluginsDoNotStopTheInstallation) {
  const std::wstring image = MakeInstaller(L"bare", ClientFiles(), true, /*with_plugins=*/false);
  Answer(Chosen(1, 1, 1, 0, 0));
  EXPECT_EQ(0u, Run(image));

  EXPECT_EQ(InstalledFiles(ClientFiles(), false), ReadTree(install_));
  EXPECT_EQ(install_, Text(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallSource"));
  EXPECT_TRUE(Journal().empty());
}

// The engine-load message box is found among the installer's windows, read and closed;
// then the program ends by itself.
TEST_F(InstallProcessTest, MissingWizardEngineIsReportedWithItsFolderAndTheProgramEnds) {
  const std::wstring image = MakeInstaller(L"nowizard", ClientFiles(), /*with_wizard=*/false);
  testutil::ChildProcess installer(image, L"");
  ASSERT_TRUE(installer.started());
  const HWND box = testutil::WaitForShownWindow(installer, nullptr, L"#32770");
  ASSERT_NE(nullptr, box);
  std::wstring text;
  for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t buffer[512] = {};
    ::GetWindowTextW(child, buffer, 512);
    if (std::wstring(buffer).find(L"ErrorCode=") != std::wstring::npos) text = buffer;
  }
  EXPECT_EQ(SetupFolder() + L"InstUIEngine\\, ErrorCode=126", text);
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  DWORD code = 0xFFFFFFFF;
  EXPECT_TRUE(installer.WaitForExit(60000, &code));
  EXPECT_EQ(0u, code);
}

}  // namespace
}  // namespace setup
