// The language machinery against the real language DLLs of the client folder, found the
// way the library finds them: by bare name through the ordinary DLL search order. This
// program's folder holds none of them; each test points the search at the folder it
// means (the client folder, or a folder of its own without them).

#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "api/language.h"
#include "testutil/test_files.h"
#include "testutil/test_process.h"
#include "win/scoped_handle.h"

namespace client_ui {
namespace {

constexpr UINT kFirstTextId = 101;
constexpr UINT kLastOwnTextId = 130;
constexpr UINT kLastTextId = 161;
constexpr wchar_t kLanguageDllNames[][16] = {L"quenta_cn.dll", L"quenta_tw.dll", L"quenta_us.dll"};
// Set for a child run of this program that checks a process nobody set a language in.
constexpr wchar_t kFreshProcessVariable[] = L"ZORQ_LANGUAGE_FRESH_PROCESS";

std::wstring ClientFolder() {
  return testutil::HostPath(ZORQ_CLIENT_FOLDER) + L"\\";
}

std::wstring UiString(UINT id) {
  wchar_t buffer[kUiStringChars];
  LoadUiString(id, buffer);
  return buffer;
}

// The file name of a loaded module, lower case.
std::wstring ModuleName(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  std::wstring name = path;
  name = name.substr(name.find_last_of(L"\\/") + 1);
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  return name;
}

// Reads text `id` of exactly one language from a module's string tables, without the
// language choice LoadStringW makes.
std::wstring StringOfLanguage(HMODULE module, UINT id, LANGID language) {
  HRSRC block = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
  if (!block) return L"";
  const auto* entry = static_cast<const WCHAR*>(LockResource(LoadResource(module, block)));
  for (UINT i = 0; i < id % 16; ++i) entry += 1 + *entry;
  return std::wstring(entry + 1, *entry);
}

// Debug text written while no debugger is attached, caught through the system's shared
// debug-output buffer: OutputDebugString waits for the buffer to be ready, copies its
// text behind the writer's process id, and signals that data is there.
class DebugOutputCapture {
 public:
  DebugOutputCapture()
      : buffer_ready_(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY")),
        data_ready_(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY")),
        mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferBytes,
                                    L"DBWIN_BUFFER")),
        view_(mapping_ ? MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, kBufferBytes)
                       : nullptr) {
    SetEvent(buffer_ready_.get());
  }

  bool ready() const { return buffer_ready_ && data_ready_ && view_; }

  // The text this process wrote since the last call, or "" when it wrote nothing.
  std::string Take() {
    std::string text;
    if (WaitForSingleObject(data_ready_.get(), 0) == WAIT_OBJECT_0) {
      const char* data = static_cast<const char*>(view_.get());
      DWORD writer = 0;
      memcpy(&writer, data, sizeof(writer));
      if (writer == GetCurrentProcessId()) text = data + sizeof(writer);
      SetEvent(buffer_ready_.get());
    }
    return text;
  }

 private:
  static constexpr DWORD kBufferBytes = 4096;
  win::ScopedHandle buffer_ready_;
  win::ScopedHandle data_ready_;
  win::ScopedHandle mapping_;
  win::ScopedMappedView view_;
};

// Each test starts with no language DLL loaded, the fallback module being this program
// (which carries the library's own table), and leaves nothing loaded behind.
class LanguageTest : public testing::Test {
 protected:
  void SetUp() override {
    SetLibraryModule(GetModuleHandleW(nullptr));
    FreeLanguageModules();
    SetDllDirectoryW(ClientFolder().c_str());
  }
  void TearDown() override {
    FreeLanguageModules();
    SetDllDirectoryW(nullptr);
  }
};

TEST_F(LanguageTest, EachLanguageIdLoadsItsLanguageDll) {
  const struct {
    uint32_t language_id;
    const wchar_t* dll;
  } cases[] = {
      {1028, L"quenta_tw.dll"}, {2052, L"quenta_cn.dll"}, {3076, L"quenta_cn.dll"},
      {4100, L"quenta_cn.dll"}, {1033, L"quenta_us.dll"}, {2057, L"quenta_us.dll"},
      {1041, L"quenta_us.dll"}, {0, L"quenta_us.dll"},
  };
  for (const auto& c : cases) {
    SetUiLanguage(c.language_id);
    HMODULE module = LanguageModule();
    ASSERT_NE(module, nullptr) << c.language_id;
    EXPECT_EQ(ModuleName(module), c.dll) << c.language_id;
    // Cached: the same handle again, no second load.
    EXPECT_EQ(LanguageModule(), module) << c.language_id;
  }
}

TEST_F(LanguageTest, TextsComeFromTheCurrentLanguage) {
  const struct {
    uint32_t language_id;
    UINT id;
    const wchar_t* text;
  } cases[] = {
      {2052, 110, L"关闭"},
      {1028, 110, L"關閉"},
      {1033, 110, L"Close"},
      {1028, 130, L"取消"},
      {2052, 161, L"正在更新，请稍候…"},
      {1041, 129, L"OK"},
  };
  for (const auto& c : cases) {
    SetUiLanguage(c.language_id);
    EXPECT_EQ(UiString(c.id), c.text) << c.language_id << " " << c.id;
  }
  // A text id found nowhere leaves the buffer empty, also when it held text before.
  wchar_t buffer[kUiStringChars] = L"stale";
  LoadUiString(9999, buffer);
  EXPECT_STREQ(buffer, L"");
}

TEST_F(LanguageTest, ChangeAffectsOnlyTextsLoadedLater) {
  SetUiLanguage(2052);
  wchar_t shown[kUiStringChars];
  LoadUiString(101, shown);
  ASSERT_STREQ(shown, L"后退");

  SetUiLanguage(1033);
  EXPECT_STREQ(shown, L"后退");
  EXPECT_EQ(UiString(101), L"Back");
  // The DLL of the earlier language stays loaded until the modules are freed.
  EXPECT_NE(GetModuleHandleW(L"quenta_cn.dll"), nullptr);
  FreeLanguageModules();
  EXPECT_EQ(GetModuleHandleW(L"quenta_cn.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(L"quenta_us.dll"), nullptr);
  // Later lookups load again.
  EXPECT_EQ(UiString(101), L"Back");
}

TEST_F(LanguageTest, IsEnglishUiFollowsThePrimaryLanguage) {
  const struct {
    uint32_t language_id;
    bool english;
  } cases[] = {
      {1033, true},  {2057, true},  {3081, true}, {2052, false},
      {1028, false}, {1041, false}, {0, false},
  };
  for (const auto& c : cases) {
    SetUiLanguage(c.language_id);
    EXPECT_EQ(IsEnglishUi(), c.english) << c.language_id;
  }
}

TEST_F(LanguageTest, MissingLanguageDllFallsBackToOwnTableAndIsRetried) {
  testutil::TempFolder folder;  // no language DLL in it
  ASSERT_TRUE(SetDllDirectoryW(folder.path().c_str()));
  SetUiLanguage(1028);
  DebugOutputCapture debug_output;
  ASSERT_TRUE(debug_output.ready());

  EXPECT_EQ(LanguageModule(), nullptr);
  EXPECT_EQ(debug_output.Take(), "failed to load library.");

  // Ids 101-130 come from the library's own table in the language LoadStringW picks there;
  // the others stay empty. Every lookup tries the DLL again.
  const std::wstring back = UiString(101);
  EXPECT_TRUE(back == L"Back" || back == L"后退" || back == L"後退") << back.size();
  EXPECT_EQ(debug_output.Take(), "failed to load library.");
  for (UINT id = kFirstTextId; id <= kLastTextId; ++id) {
    EXPECT_EQ(UiString(id).empty(), id > kLastOwnTextId) << id;
    EXPECT_EQ(debug_output.Take(), "failed to load library.") << id;
  }

  // Once the DLL is there, the next lookup loads it, silently.
  ASSERT_TRUE(CopyFileW((ClientFolder() + L"quenta_tw.dll").c_str(),
                        (folder / L"quenta_tw.dll").c_str(), FALSE));
  HMODULE module = LanguageModule();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(ModuleName(module), L"quenta_tw.dll");
  EXPECT_EQ(debug_output.Take(), "");
  EXPECT_EQ(UiString(144), L"護眼模式");
  FreeLanguageModules();  // before the folder goes
}

TEST(OwnStringTableTest, HoldsTheFirstThirtyTextsOfEachLanguageDll) {
  const struct {
    LANGID language;
    const wchar_t* dll;
  } languages[] = {{1033, L"quenta_us.dll"}, {2052, L"quenta_cn.dll"}, {1028, L"quenta_tw.dll"}};
  for (const auto& l : languages) {
    win::ScopedModule dll(
        LoadLibraryExW((ClientFolder() + l.dll).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(dll) << l.language;
    for (UINT id = kFirstTextId; id <= kLastOwnTextId; ++id) {
      const std::wstring own = StringOfLanguage(GetModuleHandleW(nullptr), id, l.language);
      EXPECT_FALSE(own.empty()) << l.language << " " << id;
      EXPECT_EQ(own, StringOfLanguage(dll.get(), id, l.language)) << l.language << " " << id;
    }
    EXPECT_EQ(StringOfLanguage(GetModuleHandleW(nullptr), kLastOwnTextId + 1, l.language), L"");
  }
  EXPECT_EQ(StringOfLanguage(GetModuleHandleW(nullptr), 130, 1028), L"取消");
}

TEST(LanguageDllTest, EveryTextIdIsPresentInEachLanguageDll) {
  const LANGID languages[] = {2052, 1028, 1033};  // in the order of kLanguageDllNames
  for (size_t i = 0; i < std::size(kLanguageDllNames); ++i) {
    const std::wstring path = ClientFolder() + kLanguageDllNames[i];
    win::ScopedModule dll(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(dll) << i;
    for (UINT id = kFirstTextId; id <= kLastTextId; ++id) {
      // Present in the DLL's own language, whatever language the system prefers.
      EXPECT_FALSE(StringOfLanguage(dll.get(), id, languages[i]).empty()) << i << " " << id;
      const WCHAR* text = nullptr;
      EXPECT_GT(LoadStringW(dll.get(), id, reinterpret_cast<LPWSTR>(&text), 0), 0)
          << i << " " << id;
    }
  }
}

// Run in a child process of its own (below): nothing has set a language there yet.
TEST(FreshProcess, FirstLookupCreatesSimplifiedChinese) {
  if (!GetEnvironmentVariableW(kFreshProcessVariable, nullptr, 0))
    GTEST_SKIP() << "runs only in the child of WithoutLanguageTheFirstLookupIsSimplifiedChinese";
  SetLibraryModule(GetModuleHandleW(nullptr));
  SetDllDirectoryW(ClientFolder().c_str());
  EXPECT_FALSE(IsEnglishUi());
  HMODULE module = LanguageModule();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(ModuleName(module), L"quenta_cn.dll");
  EXPECT_EQ(UiString(101), L"后退");
}

TEST(LanguageStartTest, WithoutLanguageTheFirstLookupIsSimplifiedChinese) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  ASSERT_TRUE(SetEnvironmentVariableW(kFreshProcessVariable, L"1"));
  const testutil::ProcessResult child =
      testutil::RunProcess(testutil::QuotedArgument(program) +
                               L" --gtest_filter=FreshProcess.FirstLookupCreatesSimplifiedChinese",
                           testutil::ProgramFolder());
  SetEnvironmentVariableW(kFreshProcessVariable, nullptr);
  ASSERT_TRUE(child.started);
  EXPECT_EQ(child.exit_code, 0u) << child.output;
  EXPECT_NE(child.output.find("[       OK ] FreshProcess.FirstLookupCreatesSimplifiedChinese"),
            std::string::npos)
      << child.output;
}

}  // namespace
}  // namespace client_ui
