// Hookra.dll loaded for real: its journal, launch entries, report and program stopping.

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include "plugin_test_support.h"
#include "plugins/plugin_exports.h"
#include "win/com_ptr.h"
#include "win/scoped_process_information.h"

namespace {

using plugins_test::Plugin;
using testutil::PathExists;
using testutil::ReadBytes;
using testutil::ReadLines;

// Converts with the terminator counted (-1) and then drops it, since `bytes` includes the null,
// which std::string keeps on its own.
std::string Utf8(const std::wstring& text) {
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &utf8[0], bytes, nullptr, nullptr);
  utf8.resize(bytes - 1);
  return utf8;
}

// Failure is not checked: the buffer starts zeroed, so an unknown folder gives an empty string.
// The path has no trailing backslash, hence the "\" that callers add.
std::wstring KnownFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  ::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

class HookraTest : public ::testing::Test {
 protected:
  // Each test gets a fresh folder under its own temporary one, holding the journal and made
  // current. Every journal line's cwd suffix therefore carries the non-ASCII name.
  void SetUp() override {
    ASSERT_TRUE(hookra_.loaded());
    // A name beyond ASCII: the journal writes UTF-8.
    folder_ = temp_ / L"hookra_\u00e9";
    ASSERT_TRUE(testutil::MakeFolders(folder_));
    journal_ = folder_ + L"\\journal.txt";
    ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", journal_.c_str());
    ::GetCurrentDirectoryW(MAX_PATH, saved_directory_);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder_.c_str()));
  }
  // A folder cannot be removed while it is a process's current directory, so the saved one is
  // restored before the fixture and its temporary folder are destroyed.
  void TearDown() override {
    ::SetCurrentDirectoryW(saved_directory_);
    ::SetEnvironmentVariableW(L"PLUGIN_JOURNAL", nullptr);
  }

  // The suffix every journal line ends with, read at check time; it equals the call time's value
  // as long as the test does not change directory in between.
  std::string Cwd() const {
    wchar_t current[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, current);
    return "|cwd=" + Utf8(current);
  }

  // Loaded while the fixture is constructed; SetUp only checks that loading worked.
  Plugin hookra_{setup::kHookraLibraryName};
  testutil::TempFolder temp_;
  std::wstring folder_;  // without a trailing backslash
  std::wstring journal_;
  wchar_t saved_directory_[MAX_PATH] = {};
};

// Arguments are journalled as given and '|'-separated. A null folder appears as an empty field, an
// empty string as nothing, and the report result in hex with a 0x prefix.
TEST_F(HookraTest, JournalHasOneLinePerCallWithArgumentsAndCurrentDirectory) {
  const std::wstring app = folder_ + L"\\App";
  hookra_.Export<setup::TermRunningInstanceFn>("TermRunningInstance")(app.c_str());
  hookra_.Export<setup::TermAuxiliaryInstanceFn>("TermAuxiliaryInstance")(app.c_str());
  hookra_.Export<setup::DestroyQuickLaunchCCFn>("DestroyQuickLaunchCC")(8, app.c_str(),
                                                                        L"ZorqProbe.exe");
  hookra_.Export<setup::CreateQuickLaunchCCFn>("CreateQuickLaunchCC")(8, app.c_str(),
                                                                      L"ZorqProbe.exe");
  hookra_.Export<setup::DestroyQuickLaunchCCFn>("DestroyQuickLaunchCC")(8, nullptr,
                                                                        L"ZorqProbe.exe");
  hookra_.Export<setup::InstallReportFn>("InstallReport")(0xC0000005, L"", L"close", 0);
  hookra_.Export<setup::PostInstallReportFn>("PostInstallReport")();

  const std::string app8 = Utf8(app);
  const std::vector<std::string> expected = {
      "TermRunningInstance|" + app8 + Cwd(),
      "TermAuxiliaryInstance|" + app8 + Cwd(),
      "DestroyQuickLaunchCC|8|" + app8 + "|ZorqProbe.exe" + Cwd(),
      "CreateQuickLaunchCC|8|" + app8 + "|ZorqProbe.exe" + Cwd(),
      "DestroyQuickLaunchCC|8||ZorqProbe.exe" + Cwd(),
      "InstallReport|0xC0000005||close|0" + Cwd(),
      "PostInstallReport" + Cwd(),
  };
  EXPECT_EQ(ReadLines(journal_), expected);
}

// One shortcut kind: its kind bit, the known folder that holds it, and the subpath below that
// folder.
struct ShortcutCase {
  int kind;
  int csidl;
  const wchar_t* below;
};

// Runs the shortcut test once for each entry of kShortcuts; kind 8 is a registry value and has its
// own test.
class ShortcutTest : public HookraTest, public ::testing::WithParamInterface<ShortcutCase> {};

std::wstring ShortcutPath(const ShortcutCase& entry) {
  return KnownFolder(entry.csidl) + entry.below + L"\\ZorqProbe.lnk";
}

// Reads the shortcut's stored target through the shell-link COM object; the answer is empty when
// any step fails.
std::wstring ShortcutTarget(const std::wstring& path) {
  wchar_t target[MAX_PATH] = {};
  // S_FALSE, which comes when COM is already set up on this thread in the same mode, still needs a
  // matching CoUninitialize; a failure does not.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    // The pointers live in an inner block, so they are released before CoUninitialize runs.
    win::ComPtr<IShellLinkW> link;
    win::ComPtr<IPersistFile> file;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, link.ReceiveVoid())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid())) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
      // SLGP_RAWPATH answers the path as stored, with no environment strings expanded.
      link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    }
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return target;
}

// The three shortcut kinds, with folders that mirror the header's list: all-users desktop,
// all-users programs, and the user's Quick Launch.
const ShortcutCase kShortcuts[] = {
    {1, CSIDL_COMMON_DESKTOPDIRECTORY, L""},
    {2, CSIDL_COMMON_PROGRAMS, L""},
    {4, CSIDL_APPDATA, L"\\Microsoft\\Internet Explorer\\Quick Launch"},
};

TEST_P(ShortcutTest, KindMakesItsOwnShortcutAndDestroyRemovesIt) {
  const std::wstring app = folder_ + L"\\App";  // without trailing backslash
  auto create = hookra_.Export<setup::CreateQuickLaunchCCFn>("CreateQuickLaunchCC");
  auto destroy = hookra_.Export<setup::DestroyQuickLaunchCCFn>("DestroyQuickLaunchCC");

  // Each kind makes exactly one shortcut, and none of the other kinds' shortcuts appear.
  EXPECT_EQ(create(GetParam().kind, app.c_str(), L"ZorqProbe.exe"), 1);
  for (const ShortcutCase& entry : kShortcuts)
    EXPECT_EQ(PathExists(ShortcutPath(entry)), entry.kind == GetParam().kind) << entry.kind;
  // The folder was passed without a trailing backslash, so the separator comes from the entry
  // code: ...\App and ZorqProbe.exe give ...\App\ZorqProbe.exe.
  EXPECT_EQ(ShortcutTarget(ShortcutPath(GetParam())), app + L"\\ZorqProbe.exe");

  // Entries are found by the executable's name, whatever folder is passed.
  EXPECT_EQ(destroy(GetParam().kind, L"C:\\Elsewhere\\", L"ZorqProbe.exe"), 1);
  EXPECT_FALSE(PathExists(ShortcutPath(GetParam())));
  // Nothing is left to remove, so the answer is 0.
  EXPECT_EQ(destroy(GetParam().kind, app.c_str(), L"ZorqProbe.exe"), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShortcutTest, ::testing::ValuesIn(kShortcuts));

TEST_F(HookraTest, AutorunKindIsAStartupValueOfTheMachine) {
  // Kind 8 writes a value named after the executable, without its extension, into this
  // machine-wide Run key.
  constexpr wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  const std::wstring app = folder_ + L"\\App\\";
  EXPECT_EQ(hookra_.Export<setup::CreateQuickLaunchCCFn>("CreateQuickLaunchCC")(8, app.c_str(),
                                                                                L"ZorqProbe.exe"),
            1);
  wchar_t command[MAX_PATH] = {};
  DWORD size = sizeof(command);
  ASSERT_EQ(::RegGetValueW(HKEY_LOCAL_MACHINE, kRun, L"ZorqProbe", RRF_RT_REG_SZ, nullptr, command,
                           &size),
            ERROR_SUCCESS);
  // The command is the folder plus the executable in double quotes; the folder's own trailing
  // backslash is kept and not doubled.
  EXPECT_EQ(std::wstring(command), L"\"" + app + L"ZorqProbe.exe\"");

  EXPECT_EQ(hookra_.Export<setup::DestroyQuickLaunchCCFn>("DestroyQuickLaunchCC")(8, app.c_str(),
                                                                                  L"ZorqProbe.exe"),
            1);
  // Null data and size only probe whether the value exists; ERROR_FILE_NOT_FOUND shows it is gone.
  EXPECT_EQ(::RegGetValueW(HKEY_LOCAL_MACHINE, kRun, L"ZorqProbe", RRF_RT_REG_SZ, nullptr, nullptr,
                           nullptr),
            ERROR_FILE_NOT_FOUND);
}

// Names with a parent step or a drive prefix, and a null name, make nothing and answer 0. The
// desktop is then checked for a stray shortcut.
TEST_F(HookraTest, ExecutableNamesWithAFolderPartMakeNoEntry) {
  auto create = hookra_.Export<setup::CreateQuickLaunchCCFn>("CreateQuickLaunchCC");
  EXPECT_EQ(create(1, folder_.c_str(), L"..\\ZorqProbe.exe"), 0);
  EXPECT_EQ(create(1, folder_.c_str(), L"C:ZorqProbe.exe"), 0);
  EXPECT_EQ(create(1, folder_.c_str(), nullptr), 0);
  EXPECT_FALSE(PathExists(KnownFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\ZorqProbe.lnk"));
}

TEST_F(HookraTest, ReportIsRecordedThenDeliveredToTheLocalLog) {
  // Reports are written below the user's local application data folder.
  const std::wstring reports = KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\Lumeno\\Reports\\";
  // An action text of this run's own, so that other runs' reports cannot be mistaken.
  const std::wstring action =
      L"run-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount());
  // The time field varies from run to run, so only the text up to "time=" is compared.
  const std::string line =
      "result=0x00000000|option=autorun|action=" + Utf8(action) + "|flag=2|time=";

  EXPECT_EQ(
      hookra_.Export<setup::InstallReportFn>("InstallReport")(0, L"autorun", action.c_str(), 2), 1);
  // rfind(line, 0) == 0 means pending.txt begins with the line.
  EXPECT_EQ(ReadBytes(reports + L"pending.txt").rfind(line, 0), 0u);

  auto post = hookra_.Export<setup::PostInstallReportFn>("PostInstallReport");
  // Posting moves the pending report into reports.log and removes pending.txt; a second post finds
  // nothing pending and answers 0.
  EXPECT_EQ(post(), 1);
  EXPECT_FALSE(PathExists(reports + L"pending.txt"));
  EXPECT_NE(ReadBytes(reports + L"reports.log").find(line), std::string::npos);
  EXPECT_EQ(post(), 0);
}

// A copy of the idle program started at `path`.
win::ScopedProcessInformation StartIdleCopy(const std::wstring& path) {
  // The folder part of `path`. SHCreateDirectoryExW makes any missing intermediate folders, and
  // its failure for a folder that already exists is ignored.
  const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
  ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  if (!::CopyFileW((testutil::ProgramFolder() + L"plugins_test_idle.exe").c_str(), path.c_str(),
                   FALSE))
    return win::ScopedProcessInformation();
  // CreateProcessW may write into the command line, so it gets a modifiable buffer; the quotes
  // keep the path whole as one argument.
  std::wstring command = L"\"" + path + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
    return win::ScopedProcessInformation();
  // Both failures above give an empty object, which the test rejects through valid().
  return win::ScopedProcessInformation(process);
}

// A zero-time wait: WAIT_TIMEOUT means the process has not ended yet.
bool Running(const win::ScopedProcessInformation& process) {
  return ::WaitForSingleObject(process.process(), 0) == WAIT_TIMEOUT;
}

// Three copies of the idle program are started. A client and a helper sit in App, the helper in a
// subfolder, and another client sits in AppOther, whose name shares App's prefix but lies outside
// it.
TEST_F(HookraTest, StoppingEndsTheClientThenTheOtherProgramsOfTheFolderOnly) {
  const std::wstring app = folder_ + L"\\App";
  const win::ScopedProcessInformation client = StartIdleCopy(app + L"\\Lumeno.exe");
  const win::ScopedProcessInformation helper = StartIdleCopy(app + L"\\tools\\Helper.exe");
  const win::ScopedProcessInformation neighbour =
      StartIdleCopy(folder_ + L"\\AppOther\\Lumeno.exe");
  ASSERT_TRUE(client.valid() && helper.valid() && neighbour.valid());

  auto term_running = hookra_.Export<setup::TermRunningInstanceFn>("TermRunningInstance");
  auto term_auxiliary = hookra_.Export<setup::TermAuxiliaryInstanceFn>("TermAuxiliaryInstance");

  // A drive root would take every program with it: refused.
  EXPECT_EQ(term_auxiliary(L"C:\\"), 0);
  EXPECT_EQ(term_running(L"C:\\"), 0);
  EXPECT_TRUE(Running(client) && Running(helper) && Running(neighbour));

  // Given without a trailing backslash, this ends only the client in App. The helper is not a
  // client image, and the AppOther copy lies outside the folder.
  EXPECT_EQ(term_running(app.c_str()), 1);
  EXPECT_FALSE(Running(client));
  EXPECT_TRUE(Running(helper));

  // With the backslash the folder is the same one. The helper in the tools subfolder ends, while
  // the neighbour outside the folder stays.
  EXPECT_EQ(term_auxiliary((app + L"\\").c_str()), 1);
  EXPECT_FALSE(Running(helper));
  EXPECT_TRUE(Running(neighbour));

  ::TerminateProcess(neighbour.process(), 0);
  ::WaitForSingleObject(neighbour.process(), 10000);
}

}  // namespace
