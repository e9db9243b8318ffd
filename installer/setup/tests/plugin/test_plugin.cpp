// A plug-in for the proxy tests. Loading, unloading and every export append one line to
// the journal file that PLUGIN_JOURNAL names: "<identity> <event> <arguments> cwd=<dir>".
// Each build exports a subset (see the .def files) and answers a distinct number per
// export, so tests see which copy ran and that results come back unchanged.

#include <windows.h>

#include <string>

#include "win/scoped_handle.h"

// Pastes L onto the stringized argument to make a wide literal; ZORQ_WIDEN adds a level so
// PLUGIN_IDENTITY is macro-expanded before ZORQ_WIDEN2 stringizes it, otherwise the literal would
// spell the macro's own name.
#define ZORQ_WIDEN2(x) L## #x
#define ZORQ_WIDEN(x) ZORQ_WIDEN2(x)

namespace {

// The buffer is zero-filled so a failing call still yields a terminated, empty string; the
// directory is read at each call, so a journal line shows where the caller stood at that moment.
std::wstring CurrentDirectory() {
  wchar_t folder[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, folder);
  return folder;
}

void Journal(const std::wstring& event) {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"PLUGIN_JOURNAL", path, MAX_PATH);
  // Zero means the variable is unset; a value of MAX_PATH or more is the size the path would need,
  // so the buffer holds nothing usable and the line is dropped.
  if (length == 0 || length >= MAX_PATH) return;
  const std::wstring line = std::wstring(ZORQ_WIDEN(PLUGIN_IDENTITY)) + L" " + event + L"\n";
  // The length is passed explicitly, so the count and the UTF-8 text carry no terminating null;
  // this first call only measures and the second fills.
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()),
                                          nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), &utf8[0], bytes,
                        nullptr, nullptr);
  // FILE_APPEND_DATA alone puts every write at the end of the file, OPEN_ALWAYS creates it for the
  // first line, and shared read and write let the test read it while loaded copies append.
  const win::ScopedHandle file(::CreateFileW(path, FILE_APPEND_DATA,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  ::WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// Brackets keep an empty string apart from a null pointer: L"" journals as [] and nullptr as
// (null).
std::wstring Text(LPCWSTR text) {
  return text ? L"[" + std::wstring(text) + L"]" : L"(null)";
}

// With no arguments no extra space is added, so PostInstallReport journals as "PostInstallReport
// cwd=<dir>".
std::wstring Call(const wchar_t* name, const std::wstring& arguments) {
  return std::wstring(name) + (arguments.empty() ? L"" : L" " + arguments) + L" cwd=" +
         CurrentDirectory();
}

}  // namespace

extern "C" {

int WINAPI InstallReport(DWORD result_code, LPCWSTR option, LPCWSTR action, int flag) {
  Journal(Call(L"InstallReport", std::to_wstring(result_code) + L" " + Text(option) + L" " +
                                     Text(action) + L" " + std::to_wstring(flag)));
  // Each export answers its own number, 41 to 48 here, so a test can tell which export ran and
  // that its result came back unchanged.
  return 41;
}

int WINAPI PostInstallReport() {
  Journal(Call(L"PostInstallReport", L""));
  return 42;
}

int WINAPI TermRunningInstance(LPCWSTR folder) {
  Journal(Call(L"TermRunningInstance", Text(folder)));
  return 43;
}

int WINAPI TermAuxiliaryInstance(LPCWSTR folder) {
  Journal(Call(L"TermAuxiliaryInstance", Text(folder)));
  return 44;
}

int WINAPI CreateQuickLaunchCC(int kind, LPCWSTR folder, LPCWSTR exe_name) {
  Journal(Call(L"CreateQuickLaunchCC",
               std::to_wstring(kind) + L" " + Text(folder) + L" " + Text(exe_name)));
  return 45;
}

int WINAPI DestroyQuickLaunchCC(int kind, LPCWSTR folder, LPCWSTR exe_name) {
  Journal(Call(L"DestroyQuickLaunchCC",
               std::to_wstring(kind) + L" " + Text(folder) + L" " + Text(exe_name)));
  return 46;
}

int WINAPI InstallVirtualCapturer() {
  Journal(Call(L"InstallVirtualCapturer", L""));
  return 47;
}

int WINAPI UninstVirtualCapturer() {
  Journal(Call(L"UninstVirtualCapturer", L""));
  return 48;
}

// Exported as ChangeWindowMessageFilter; named apart from the system declaration.
BOOL WINAPI PlantedChangeWindowMessageFilter(UINT message, DWORD flag) {
  // Answers 77 rather than TRUE, so a caller that reached this copy instead of the system's sees a
  // value other than TRUE.
  Journal(
      Call(L"ChangeWindowMessageFilter", std::to_wstring(message) + L" " + std::to_wstring(flag)));
  return 77;
}

// Attach and detach lines carry no cwd suffix because they bypass Call; thread notifications write
// nothing.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Journal(L"attach");
  if (reason == DLL_PROCESS_DETACH) Journal(L"detach");
  return TRUE;
}

}  // extern "C"
