/*
 * Creates and removes launch entries for one executable: shortcuts on the all-users desktop and
 * program menu and in the user's quick launch folder, plus a machine-wide Run registry value for
 * startup. The kind argument is a bit set, each set bit is handled on its own, and callers get the
 * count of entries that succeeded. Creating first removes any old entry of the same name, so
 * repeated creation replaces it. Entries are found only by the name taken from the executable,
 * never by folder.
 */
#include "launch_entries.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>

#include "win/com_ptr.h"
#include "win/scoped_registry_key.h"

namespace plugins {
namespace {

// Bit values of the kind argument; kind 5, for example, means desktop and quick launch.
constexpr int kDesktop = 1;
constexpr int kStartMenu = 2;
constexpr int kQuickLaunch = 4;
constexpr int kStartup = 8;
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// COM for the calling thread, whatever the host did: undone only when done here.
class ComScope {
 public:
  // If COM was already set up in another apartment model, the call fails and COM stays as the host
  // set it. S_FALSE is a success and is balanced like S_OK.
  ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }

 private:
  HRESULT result_;
};

// The entry name: the executable's name without extension; empty for names that are not
// a plain file name, so that no entry lands outside its folder.
std::wstring EntryName(const wchar_t* exe_name) {
  if (!exe_name || !*exe_name) return std::wstring();
  std::wstring name = exe_name;
  // A path separator, a drive colon, or the names "." and ".." would place the entry elsewhere.
  if (name.find_first_of(L"\\/:") != std::wstring::npos || name == L"." || name == L"..")
    return std::wstring();
  const size_t dot = name.rfind(L'.');
  // Only the last extension is removed, and a leading dot is kept: "app.tool.exe" gives
  // "app.tool", and ".hidden" stays ".hidden".
  if (dot != std::wstring::npos && dot > 0) name.resize(dot);
  return name;
}

// Where the shortcut of `kind` lives; empty when the folder cannot be had.
std::wstring ShortcutPath(int kind, const std::wstring& name, bool create_folder) {
  const int flag = create_folder ? CSIDL_FLAG_CREATE : 0;
  wchar_t folder[MAX_PATH];
  HRESULT found = E_FAIL;
  std::wstring below;
  switch (kind) {
    case kDesktop:
      found = ::SHGetFolderPathW(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY | flag, nullptr,
                                 SHGFP_TYPE_CURRENT, folder);
      break;
    case kStartMenu:
      found = ::SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS | flag, nullptr, SHGFP_TYPE_CURRENT,
                                 folder);
      break;
    case kQuickLaunch:
      found =
          ::SHGetFolderPathW(nullptr, CSIDL_APPDATA | flag, nullptr, SHGFP_TYPE_CURRENT, folder);
      // Quick launch lies below the roaming application data folder, which is why only its folder
      // may need creating here.
      below = L"\\Microsoft\\Internet Explorer\\Quick Launch";
      break;
    default:
      return std::wstring();
  }
  if (FAILED(found)) return std::wstring();
  const std::wstring parent = std::wstring(folder) + below;
  // Only the quick launch subfolder is made here; CSIDL_FLAG_CREATE covers the others.
  if (create_folder && !below.empty()) {
    const int made = ::SHCreateDirectoryExW(nullptr, parent.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) return std::wstring();
  }
  // For example, name "app" gives "<folder>\app.lnk".
  return parent + L"\\" + name + L".lnk";
}

bool SaveShortcut(const std::wstring& path, const std::wstring& target, const std::wstring& folder,
                  const std::wstring& description) {
  // COM lasts just for this call. The ComPtrs are declared after it, so they are released before
  // CoUninitialize.
  ComScope com;
  win::ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.ReceiveVoid())))
    return false;
  // The setters' results are not checked; only Save decides the answer.
  link->SetPath(target.c_str());
  link->SetWorkingDirectory(folder.c_str());
  link->SetDescription(description.c_str());
  win::ComPtr<IPersistFile> file;
  return SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid())) &&
         SUCCEEDED(file->Save(path.c_str(), TRUE));
}

bool SetStartupValue(const std::wstring& name, const std::wstring& target) {
  HKEY created = nullptr;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &created, nullptr) != ERROR_SUCCESS)
    return false;
  const win::ScopedRegistryKey key(created);
  // Quoted so that a path with spaces runs as one command.
  const std::wstring command = L"\"" + target + L"\"";
  return ::RegSetValueExW(
             key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
             static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool DeleteStartupValue(const std::wstring& name) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
    return false;
  const win::ScopedRegistryKey key(opened);
  // A missing value answers false, which keeps it out of the removed count.
  return ::RegDeleteValueW(key.get(), name.c_str()) == ERROR_SUCCESS;
}

bool CreateEntry(int kind, const std::wstring& folder, const std::wstring& exe_name,
                 const std::wstring& name) {
  // folder already ends in a backslash, added by CreateLaunchEntries, and also serves as the
  // shortcut's working directory.
  const std::wstring target = folder + exe_name;
  if (kind == kStartup) return SetStartupValue(name, target);
  const std::wstring path = ShortcutPath(kind, name, true);
  return !path.empty() && SaveShortcut(path, target, folder, name);
}

bool DestroyEntry(int kind, const std::wstring& name) {
  if (kind == kStartup) return DeleteStartupValue(name);
  const std::wstring path = ShortcutPath(kind, name, false);
  return !path.empty() && ::DeleteFileW(path.c_str());
}

}  // namespace

int CreateLaunchEntries(int kind, const wchar_t* folder, const wchar_t* exe_name) {
  const std::wstring name = EntryName(exe_name);
  if (name.empty() || !folder || !*folder) return 0;
  std::wstring home = folder;
  // Ensures a trailing backslash: "C:\App" becomes "C:\App\".
  if (home.back() != L'\\') home += L'\\';
  int made = 0;
  for (const int bit : {kDesktop, kStartMenu, kQuickLaunch, kStartup}) {
    if (!(kind & bit)) continue;
    // The removal's result is ignored; it only clears an old entry so that the new one replaces
    // it.
    DestroyEntry(bit, name);
    // exe_name is the full name with its extension, while name lacks the extension.
    if (CreateEntry(bit, home, exe_name, name)) ++made;
  }
  return made;
}

int DestroyLaunchEntries(int kind, const wchar_t* exe_name) {
  const std::wstring name = EntryName(exe_name);
  if (name.empty()) return 0;
  int removed = 0;
  for (const int bit : {kDesktop, kStartMenu, kQuickLaunch, kStartup})
    if ((kind & bit) && DestroyEntry(bit, name)) ++removed;
  return removed;
}

}  // namespace plugins
