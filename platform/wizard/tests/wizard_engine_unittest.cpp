// The wizard engine loaded for real from Parvel.dll through its class factory, driven
// against a real frame window: unattended through an answer file, and by clicks.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <win/scoped_handle.h>

#include <string>
#include <vector>

#include "engine/ui_engine.h"
#include "testutil/test_files.h"
#include "testutil/test_pump.h"
#include "win/com_ptr.h"

namespace {

using setup::ISetupUIEngine;
using testutil::ReadLines;

// One request as the frame received it: the message and its lparam, which carries the close type
// for finishes.
struct Request {
  UINT message;
  LPARAM lparam;
  bool operator==(const Request& other) const {
    return message == other.message && lparam == other.lparam;
  }
};

// Lets gtest print requests in failure messages.
void PrintTo(const Request& request, std::ostream* out) {
  *out << "{" << request.message << ", " << request.lparam << "}";
}

const Request kInstall = {setup::WM_SETUP_INSTALL, 0};
const Request kQuit = {setup::WM_SETUP_QUIT, 0};
Request FinishWith(LPARAM close_type) {
  return {setup::WM_SETUP_FINISH, close_type};
}

// Converts exactly text.size() units, so no terminator is produced. An empty input skips the
// second call, which has no buffer to write to.
std::string Utf8(const std::wstring& text) {
  std::string utf8(
      static_cast<size_t>(::WideCharToMultiByte(
          CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
      '\0');
  if (!utf8.empty())
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0],
                          static_cast<int>(utf8.size()), nullptr, nullptr);
  return utf8;
}

// The installer's hidden frame as far as the engine sees it: it records the requests.
class TestFrame {
 public:
  // The class is registered again for each fixture. Once it exists the call fails, and the already
  // registered class is used.
  TestFrame() {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = &TestFrame::WindowProc;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"ParvelTestFrame";
    ::RegisterClassW(&window_class);
    // `this` travels in lpCreateParams so WindowProc can find the object.
    hwnd_ = ::CreateWindowExW(0, L"ParvelTestFrame", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  }
  ~TestFrame() { ::DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  const std::vector<Request>& requests() const { return requests_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE carries the create parameters; `this` is stored in the window's user data from
    // then on.
    if (message == WM_NCCREATE)
      ::SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    // Null for messages that arrive before WM_NCCREATE, which go to the default procedure.
    auto* self = reinterpret_cast<TestFrame*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Only the three setup requests are recorded and answered 0; everything else goes to
    // DefWindowProcW.
    if (self && (message == setup::WM_SETUP_INSTALL || message == setup::WM_SETUP_FINISH ||
                 message == setup::WM_SETUP_QUIT)) {
      self->requests_.push_back({message, lparam});
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
  }

  HWND hwnd_ = nullptr;
  std::vector<Request> requests_;
};

// EnumThreadWindows callback. It stores the first window of the thread titled exactly "Lumeno
// Setup" and returns FALSE to stop the enumeration.
BOOL CALLBACK FindWizard(HWND hwnd, LPARAM found) {
  wchar_t title[64] = {};
  ::GetWindowTextW(hwnd, title, 64);
  if (std::wstring(title) != L"Lumeno Setup") return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

class WizardEngineTest : public ::testing::Test {
 protected:
  // PARVEL_ANSWERS is cleared, so each test runs interactively unless it calls UseAnswers. The
  // journal lives in this test's temporary folder.
  void SetUp() override {
    ::SetEnvironmentVariableW(L"PARVEL_ANSWERS", nullptr);
    ::SetEnvironmentVariableW(L"PARVEL_JOURNAL", journal_file_.c_str());
    module_.reset(::LoadLibraryW((testutil::ProgramFolder() + L"Parvel.dll").c_str()));
    ASSERT_TRUE(module_.valid());
    get_class_object_ = reinterpret_cast<decltype(&DllGetClassObject)>(
        reinterpret_cast<void*>(::GetProcAddress(module_.get(), "DllGetClassObject")));
    ASSERT_NE(get_class_object_, nullptr);
    // The factory pointer is released at the end of SetUp; afterwards only engine_ is held.
    win::ComPtr<IClassFactory> factory;
    ASSERT_EQ(
        get_class_object_(setup::CLSID_SetupUIEngine, IID_IClassFactory, factory.ReceiveVoid()),
        S_OK);
    EXPECT_EQ(factory->CreateInstance(nullptr, setup::IID_ISetupUIEngine, engine_.ReceiveVoid()),
              S_OK);
    ASSERT_TRUE(engine_);
    ASSERT_NE(frame_.hwnd(), nullptr);
    // This call is journalled as the first line: "Initialize|" followed by the folder.
    ASSERT_EQ(engine_->Initialize(frame_.hwnd(), testutil::ProgramFolder().c_str()), S_OK);
  }

  void TearDown() override {
    // Released before the last requests are drained, so the loop no longer offers them to it.
    engine_.Reset();
    Drain();
    ::SetEnvironmentVariableW(L"PARVEL_ANSWERS", nullptr);
    ::SetEnvironmentVariableW(L"PARVEL_JOURNAL", nullptr);
  }

  // Writes the answer file (ASCII) and names it in PARVEL_ANSWERS.
  void UseAnswers(const std::string& text) {
    ASSERT_TRUE(testutil::WriteBytes(answer_file_, text));
    ::SetEnvironmentVariableW(L"PARVEL_ANSWERS", answer_file_.c_str());
  }

  // One turn of the installer's loop: every message is offered to the engine first.
  void Dispatch(MSG& message) {
    // A message the engine handles is not dispatched again.
    if (engine_ && engine_->PreTranslateMessage(&message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }

  // Handles what is queued now. Requests are posted at once, so afterwards none is
  // still underway.
  void Drain() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
  }

  // Dispatches until `count` requests arrived, for at most ten seconds.
  bool PumpUntilRequests(size_t count) {
    return testutil::PumpUntil([&] {
      Drain();
      return frame_.requests().size() >= count;
    });
  }

  // Asks with a MAX_PATH buffer, which the journal records as "GetInstallFolder|260".
  std::wstring InstallFolder() {
    wchar_t folder[MAX_PATH] = {};
    EXPECT_EQ(engine_->GetInstallFolder(folder, MAX_PATH), S_OK);
    return folder;
  }

  HWND Wizard() const {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindWizard, reinterpret_cast<LPARAM>(&found));
    return found;
  }

  // Searches only the wizard's direct children; a null text matches any.
  HWND Control(const wchar_t* window_class, const wchar_t* text) const {
    return ::FindWindowExW(Wizard(), nullptr, window_class, text);
  }

  // BM_CLICK is sent, not posted, so the click's handling is complete on return. The button must
  // exist and be visible.
  void Click(const wchar_t* text) {
    const HWND button = Control(L"Button", text);
    ASSERT_NE(button, nullptr) << "no button " << testing::PrintToString(std::wstring(text));
    ASSERT_TRUE(::IsWindowVisible(button));
    ::SendMessageW(button, BM_CLICK, 0, 0);
  }

  // The position of the first progress bar among the wizard's children.
  int ProgressShown() const {
    return static_cast<int>(::SendMessageW(Control(PROGRESS_CLASSW, nullptr), PBM_GETPOS, 0, 0));
  }

  // Declared first, so it is destroyed last, after engine_ and frame_.
  win::ScopedModule module_;
  decltype(&DllGetClassObject) get_class_object_ = nullptr;
  // Destroyed after engine_, so the engine is gone before the frame it was given.
  TestFrame frame_;
  win::ComPtr<ISetupUIEngine> engine_;
  const testutil::TempFolder temp_;
  // Initialised from temp_, which must be declared before it.
  const std::wstring answer_file_ = temp_ / L"answers.ini";
  const std::wstring journal_file_ = temp_ / L"journal.txt";
};

class UnattendedFinishTest : public WizardEngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnattendedFinishTest, AnswersChoicesAndSendsTheFinishCloseTypeAtFullProgress) {
  // The Folder value shows comment stripping: the blanks and "; ..." go, and a backslash is added.
  UseAnswers(
      "[Wizard]\r\n"
      "Folder=C:\\Parvel Test\\Lumeno   ; install folder, trailing backslash added\r\n"
      "Autorun=1\r\nEntry1=0\r\nEntry4=1\r\nStart=1\r\nCancelAfterFiles=0\r\n"
      "Finish=" +
      std::to_string(GetParam()) + "\r\n");
  ASSERT_EQ(engine_->Show(frame_.hwnd(), L"", setup::kSetupTypeNormal), S_OK);
  // Start=1 makes the install request the first one, sent without any click.
  ASSERT_TRUE(PumpUntilRequests(1));
  EXPECT_EQ(frame_.requests()[0], kInstall);
  EXPECT_EQ(InstallFolder(), L"C:\\Parvel Test\\Lumeno\\");
  EXPECT_TRUE(engine_->IsAutorunSelected());
  EXPECT_FALSE(engine_->IsEntryKind1Selected());
  EXPECT_TRUE(engine_->IsEntryKind4Selected());

  // The pages are shown all the same: the progress page follows the installation.
  ASSERT_NE(Wizard(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(Wizard()));
  // Progress below 100 updates the bar but sends no request.
  EXPECT_EQ(engine_->SetCurrentFile(L"a.txt", 300), S_OK);
  EXPECT_EQ(engine_->SetProgress(30), S_OK);
  Drain();
  EXPECT_EQ(ProgressShown(), 30);
  EXPECT_EQ(frame_.requests().size(), 1u);

  EXPECT_EQ(engine_->SetProgress(100), S_OK);
  ASSERT_TRUE(PumpUntilRequests(2));
  // Reaching 100 sends the finish with the answered close type.
  EXPECT_EQ(frame_.requests()[1], FinishWith(GetParam()));

  EXPECT_EQ(engine_->Close(), S_OK);
  ASSERT_TRUE(PumpUntilRequests(3));
  EXPECT_EQ(frame_.requests()[2], kQuit);
  // Close sends the quit and destroys the wizard, and nothing follows the quit.
  EXPECT_EQ(Wizard(), nullptr);
  Drain();
  EXPECT_EQ(frame_.requests().size(), 3u);
}

// Close types 1 and 0 are both carried through unchanged.
INSTANTIATE_TEST_SUITE_P(CloseTypes, UnattendedFinishTest, ::testing::Values(1, 0));

TEST_F(WizardEngineTest, UnattendedCancelFollowsTheNthFileAndSuppressesTheFinish) {
  UseAnswers("[Wizard]\r\nStart=1\r\nCancelAfterFiles=2\r\nFinish=1\r\n");
  ASSERT_EQ(engine_->Show(frame_.hwnd(), L"", setup::kSetupTypeNormal), S_OK);
  ASSERT_TRUE(PumpUntilRequests(1));

  // Only one file so far, so no cancel is sent yet.
  engine_->SetCurrentFile(L"a.txt", 10);
  Drain();
  EXPECT_EQ(frame_.requests().size(), 1u);
  engine_->SetCurrentFile(L"b.txt", 20);
  ASSERT_TRUE(PumpUntilRequests(2));
  // The second file triggers a finish with the cancel close type.
  EXPECT_EQ(frame_.requests()[1], FinishWith(setup::kCloseTypeCancel));

  // The installer goes on to 95 and 100 without 98; no finish follows a cancel.
  engine_->SetCurrentFile(L"c.txt", 30);
  engine_->SetProgress(95);
  engine_->SetProgress(100);
  Drain();
  EXPECT_EQ(frame_.requests().size(), 2u);

  EXPECT_EQ(engine_->OnInstallCancelled(), S_OK);
  EXPECT_EQ(engine_->Close(), S_OK);
  ASSERT_TRUE(PumpUntilRequests(3));
  EXPECT_EQ(frame_.requests()[2], kQuit);
}

// previous_folder is passed to Show; under_program_files says the Program Files default is
// expected instead.
struct DefaultsCase {
  const wchar_t* previous_folder;
  bool under_program_files;
};

class MissingKeysTest : public WizardEngineTest,
                        public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(MissingKeysTest, KeepTheInteractiveDefaults) {
  UseAnswers("[Wizard]\r\nStart=1\r\n");
  // With only Start given, the folder and options keep DefaultChoices' values, for an upgrade as
  // well.
  ASSERT_EQ(engine_->Show(frame_.hwnd(), GetParam().previous_folder, setup::kSetupTypeUpgrade),
            S_OK);
  ASSERT_TRUE(PumpUntilRequests(1));

  std::wstring expected = GetParam().previous_folder;
  if (GetParam().under_program_files) {
    wchar_t program_files[MAX_PATH];
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT,
                                 program_files),
              S_OK);
    // The same shape DefaultChoices builds: the Program Files path, a backslash, and "Lumeno\".
    expected = std::wstring(program_files) + L"\\Lumeno\\";
  }
  EXPECT_EQ(InstallFolder(), expected);
  // WizardChoices' member defaults: autorun off, desktop shortcut on, Quick Launch off.
  EXPECT_FALSE(engine_->IsAutorunSelected());
  EXPECT_TRUE(engine_->IsEntryKind1Selected());
  EXPECT_FALSE(engine_->IsEntryKind4Selected());

  // Without Finish a person ends the wizard.
  engine_->SetProgress(100);
  Drain();
  EXPECT_EQ(frame_.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingKeysTest,
                         ::testing::Values(DefaultsCase{L"", true},
                                           DefaultsCase{L"D:\\Earlier\\Lumeno\\", false}));

class InteractiveFinishTest : public WizardEngineTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(InteractiveFinishTest, ClicksDecideFolderOptionsAndCloseType) {
  const bool start_now = GetParam();
  ASSERT_EQ(engine_->Show(frame_.hwnd(), L"", setup::kSetupTypeNormal), S_OK);
  // Without an answer file, nothing is requested until a person clicks.
  Drain();
  EXPECT_TRUE(frame_.requests().empty());

  ::SetWindowTextW(Control(L"Edit", nullptr), L"C:\\Chosen");
  // Each click toggles its box: the desktop shortcut from on to off, and autorun from off to on.
  Click(L"Create a desktop shortcut");
  Click(L"Start Lumeno when Windows starts");
  Click(L"Install");
  ASSERT_TRUE(PumpUntilRequests(1));
  EXPECT_EQ(frame_.requests()[0], kInstall);
  // The typed folder gets its trailing backslash.
  EXPECT_EQ(InstallFolder(), L"C:\\Chosen\\");
  EXPECT_TRUE(engine_->IsAutorunSelected());
  EXPECT_FALSE(engine_->IsEntryKind1Selected());
  EXPECT_FALSE(engine_->IsEntryKind4Selected());

  engine_->SetProgress(100);
  Drain();
  EXPECT_EQ(frame_.requests().size(), 1u);
  // The start-now box starts checked. Left alone it gives kCloseTypeStartClient; clicked off it
  // gives close type 0.
  if (!start_now) Click(L"Start Lumeno now");
  Click(L"Finish");
  ASSERT_TRUE(PumpUntilRequests(2));
  EXPECT_EQ(frame_.requests()[1], FinishWith(start_now ? setup::kCloseTypeStartClient : 0));

  engine_->Close();
  ASSERT_TRUE(PumpUntilRequests(3));
  EXPECT_EQ(frame_.requests()[2], kQuit);
}

// Runs once with start-now left checked and once with it unchecked.
INSTANTIATE_TEST_SUITE_P(StartNow, InteractiveFinishTest, ::testing::Bool());

TEST_F(WizardEngineTest, CancelBeforeInstallingEndsTheProgramWithoutClose) {
  ASSERT_EQ(engine_->Show(frame_.hwnd(), L"", setup::kSetupTypeNormal), S_OK);
  // Cancel before installing sends a cancel finish and then a quit, with no Close call from the
  // test.
  Click(L"Cancel");
  ASSERT_TRUE(PumpUntilRequests(2));
  EXPECT_EQ(frame_.requests()[0], FinishWith(setup::kCloseTypeCancel));
  EXPECT_EQ(frame_.requests()[1], kQuit);
  EXPECT_EQ(Wizard(), nullptr);
  // The wizard closes itself here: no Close call is journalled.
  EXPECT_EQ(ReadLines(journal_file_),
            (std::vector<std::string>{"Initialize|" + Utf8(testutil::ProgramFolder()), "Show||0",
                                      "Sent|1317|2", "Sent|1319"}));
}

// The answers make the install request during Show, so "Sent" follows "Show" before any other
// call. Query calls are journalled too, and the non-ASCII file name appears as UTF-8.
TEST_F(WizardEngineTest, JournalRecordsEachCallAndRequestInOrder) {
  UseAnswers("[Wizard]\r\nStart=1\r\nFinish=1\r\n");
  ASSERT_EQ(engine_->Show(frame_.hwnd(), L"D:\\Earlier\\", setup::kSetupTypeUpgrade), S_OK);
  engine_->SetCurrentFile(L"\u8bfe.dat", 300);
  engine_->SetProgress(90);
  engine_->IsAutorunSelected();
  InstallFolder();
  engine_->Activate();
  engine_->SetProgress(100);
  engine_->Close();
  // Show journals the previous folder and the setup type's number, here 2 for kSetupTypeUpgrade.
  // With Finish=1, the step to 100 adds the finish request before Close.
  EXPECT_EQ(ReadLines(journal_file_),
            (std::vector<std::string>{"Initialize|" + Utf8(testutil::ProgramFolder()),
                                      "Show|D:\\Earlier\\|2", "Sent|1315",
                                      "SetCurrentFile|\xe8\xaf\xbe.dat|300", "SetProgress|90",
                                      "IsAutorunSelected", "GetInstallFolder|260", "Activate",
                                      "SetProgress|100", "Sent|1317|1", "Close", "Sent|1319"}));
}

TEST_F(WizardEngineTest, ActivateRestoresAMinimisedWizard) {
  ASSERT_EQ(engine_->Show(frame_.hwnd(), L"", setup::kSetupTypeNormal), S_OK);
  const HWND wizard = Wizard();
  ASSERT_NE(wizard, nullptr);
  ::ShowWindow(wizard, SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(wizard));
  EXPECT_EQ(engine_->Activate(), S_OK);
  EXPECT_FALSE(::IsIconic(wizard));
  EXPECT_TRUE(::IsWindowVisible(wizard));
}

TEST_F(WizardEngineTest, LibraryHandsOutOnlyTheEngineAndStaysWhileItLives) {
  void* object = nullptr;
  // An interface id passed as the class id is an unknown class: it is refused, and the pointer is
  // left null.
  EXPECT_EQ(get_class_object_(setup::IID_ISetupUIEngine, IID_IClassFactory, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(engine_->QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);

  auto can_unload = reinterpret_cast<decltype(&DllCanUnloadNow)>(
      reinterpret_cast<void*>(::GetProcAddress(module_.get(), "DllCanUnloadNow")));
  ASSERT_NE(can_unload, nullptr);
  // S_FALSE while the engine lives, although SetUp's factory pointer was already released.
  EXPECT_EQ(can_unload(), S_FALSE);
  engine_.Reset();
  // Once the engine is released, nothing holds the library.
  EXPECT_EQ(can_unload(), S_OK);
}

TEST_F(WizardEngineTest, GetInstallFolderRefusesAShortBuffer) {
  // "C:\Prev\" has 8 characters and needs 9 with the terminator, one more than the buffer holds.
  ASSERT_EQ(engine_->Show(frame_.hwnd(), L"C:\\Prev\\", setup::kSetupTypeNormal), S_OK);
  wchar_t folder[8] = L"garbage";
  EXPECT_EQ(engine_->GetInstallFolder(folder, 8), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
  // A refused call leaves an empty string, not the buffer's old contents.
  EXPECT_STREQ(folder, L"");
  // A zero-size buffer is refused as an invalid argument rather than as too small.
  EXPECT_EQ(engine_->GetInstallFolder(folder, 0), E_INVALIDARG);
}

}  // namespace
