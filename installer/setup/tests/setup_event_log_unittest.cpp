// The event-log entry as the system's calls receive it. The calls are recorded through
// the test seam: this system's event log keeps nothing that could be read back.

#include "setup/setup_event_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setup {
namespace {

// What the fake system calls received. Fields start at values the expected results differ from
// (category 0xFFFF, pointers and size of 1), so a pass shows the report call really set them.
struct Recorded {
  std::vector<std::wstring> calls;
  bool refuse_source = false;
  WORD type = 0;
  WORD category = 0xFFFF;
  DWORD event_id = 0;
  PSID user = reinterpret_cast<PSID>(1);
  DWORD data_size = 1;
  LPVOID data = reinterpret_cast<LPVOID>(1);
  std::vector<std::wstring> strings;
};
Recorded g_recorded;

// Only compared, never used as a real handle: it lets the report and deregister fakes tell whether
// they got the handle the register fake returned.
HANDLE g_source_handle = reinterpret_cast<HANDLE>(0x5151);

HANDLE WINAPI RecordRegister(LPCWSTR server, LPCWSTR source) {
  g_recorded.calls.push_back(std::wstring(L"register ") + (server ? server : L"(local)") + L" " +
                             (source ? source : L"(null)"));
  // Refusing returns null, the way the system call signals failure.
  return g_recorded.refuse_source ? nullptr : g_source_handle;
}

BOOL WINAPI RecordReport(HANDLE source, WORD type, WORD category, DWORD event_id, PSID user,
                         WORD string_count, DWORD data_size, LPCWSTR* strings, LPVOID data) {
  g_recorded.calls.push_back(source == g_source_handle ? L"report" : L"report (other source)");
  g_recorded.type = type;
  g_recorded.category = category;
  g_recorded.event_id = event_id;
  g_recorded.user = user;
  g_recorded.data_size = data_size;
  g_recorded.data = data;
  // Copies each string into the record so it can be checked after the call returns.
  for (WORD i = 0; i < string_count; ++i) g_recorded.strings.push_back(strings[i]);
  return TRUE;
}

BOOL WINAPI RecordDeregister(HANDLE source) {
  g_recorded.calls.push_back(source == g_source_handle ? L"deregister"
                                                       : L"deregister (other source)");
  return TRUE;
}

class SetupEventLogTest : public ::testing::Test {
 protected:
  // Reset before each test because the record is global and the fakes append to it.
  void SetUp() override { g_recorded = Recorded(); }

  const EventLogCalls calls_ = {&RecordRegister, &RecordReport, &RecordDeregister};
  // Members are built in declaration order, so calls_ exists before the seam is given it.
  const ScopedEventLogCallsForTesting seam_{calls_};
};

TEST_F(SetupEventLogTest, EngineLoadIsOneInformationEventOfTheSetupSource) {
  ReportSetupEvent(SetupEventKind::kInformation, L"%ls: load ui engine!",
                   L"CInstallMediator::LoadUIEngine");

  EXPECT_EQ(
      (std::vector<std::wstring>{L"register (local) ZorqClient Setup", L"report", L"deregister"}),
      g_recorded.calls);
  EXPECT_EQ(EVENTLOG_INFORMATION_TYPE, g_recorded.type);
  // EVENTLOG_INFORMATION_TYPE is 4; the numeric check pins the value that reaches the system.
  EXPECT_EQ(4, g_recorded.type);
  EXPECT_EQ(0, g_recorded.category);
  EXPECT_EQ(0x6000F0F1u, g_recorded.event_id);
  EXPECT_EQ(nullptr, g_recorded.user);
  EXPECT_EQ(0u, g_recorded.data_size);
  EXPECT_EQ(nullptr, g_recorded.data);
  EXPECT_EQ(std::vector<std::wstring>{L"CInstallMediator::LoadUIEngine: load ui engine!"},
            g_recorded.strings);
}

TEST_F(SetupEventLogTest, TextIsCutTo1023Characters) {
  const std::wstring long_text(1500, L'x');
  // 1500 characters go in; only the first 1023 come out.
  ReportSetupEvent(SetupEventKind::kInformation, L"%ls", long_text.c_str());
  ASSERT_EQ(1u, g_recorded.strings.size());
  EXPECT_EQ(std::wstring(1023, L'x'), g_recorded.strings[0]);
}

TEST_F(SetupEventLogTest, NothingIsWrittenWhenTheSourceCannotBeRegistered) {
  g_recorded.refuse_source = true;
  ReportSetupEvent(SetupEventKind::kInformation, L"%ls", L"text");
  // Without a source handle there is neither a report call nor a deregister call.
  EXPECT_EQ(std::vector<std::wstring>{L"register (local) ZorqClient Setup"}, g_recorded.calls);
}

}  // namespace
}  // namespace setup
