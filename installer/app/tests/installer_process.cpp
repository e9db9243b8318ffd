#include "app/tests/installer_process.h"

#include <shlobj.h>

#include "app/peer_message.h"
#include "engine/ui_engine.h"
#include "setup/registration.h"
#include "testutil/test_files.h"
#include "win/scoped_registry_key.h"

namespace setup {
namespace {

bool ShowsFrame(DWORD process_id) {
  return !testutil::WindowsOf(process_id, kSetupFrameTitle, nullptr).empty() ||
         !testutil::WindowsOf(process_id, kUpgradeFrameTitle, nullptr).empty();
}

constexpr wchar_t kSavedStateKey[] = L"Software\\ZorqTestsSavedInstallState";

bool KeyExists(HKEY root, const wchar_t* key) {
  HKEY raw = nullptr;
  if (::RegOpenKeyExW(root, key, 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
  const win::ScopedRegistryKey opened(raw);
  return true;
}

// Copies the key `from` below `from_root` to `to` below `to_root`, made when missing.
bool CopyKey(HKEY from_root, const std::wstring& from, HKEY to_root, const std::wstring& to) {
  HKEY raw = nullptr;
  if (::RegOpenKeyExW(from_root, from.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
  const win::ScopedRegistryKey source(raw);
  raw = nullptr;
  if (::RegCreateKeyExW(to_root, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw,
                        nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const win::ScopedRegistryKey target(raw);
  return ::RegCopyTreeW(source.get(), nullptr, target.get()) == ERROR_SUCCESS;
}

}  // namespace

CleanInstallState::CleanInstallState() {
  wchar_t local[MAX_PATH] = {};
  if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local))) {
    const std::wstring folder = std::wstring(local) + L"\\Lumeno\\Setup";
    const std::wstring saved = folder + L".saved-" + std::to_wstring(::GetCurrentProcessId());
    if (!testutil::PathExists(folder)) {
      setup_folder_ = folder;
    } else if (::MoveFileExW(folder.c_str(), saved.c_str(), 0)) {
      setup_folder_ = folder;
      saved_folder_ = saved;
    }
  }
  // Without it the folder is neither emptied nor put back.
  clean_ = !setup_folder_.empty();

  const struct {
    HKEY root;
    const wchar_t* key;
  } kProductKeys[] = {{HKEY_LOCAL_MACHINE, kUninstallKey},
                      {HKEY_LOCAL_MACHINE, kAppPathsKey},
                      {HKEY_CLASSES_ROOT, kUrlProtocolKey}};
  for (const auto& product_key : kProductKeys) {
    SavedKey saved{product_key.root, product_key.key, {}};
    if (KeyExists(product_key.root, product_key.key)) {
      saved.saved = std::wstring(kSavedStateKey) + L"\\" + std::to_wstring(keys_.size());
      ::RegDeleteTreeW(HKEY_CURRENT_USER, saved.saved.c_str());
      if (CopyKey(product_key.root, product_key.key, HKEY_CURRENT_USER, saved.saved)) {
        clean_ = ::RegDeleteTreeW(product_key.root, product_key.key) == ERROR_SUCCESS && clean_;
      } else {
        saved.saved.clear();  // left in place: nothing to put back
        clean_ = false;
      }
    }
    keys_.push_back(saved);
  }
}

CleanInstallState::~CleanInstallState() {
  if (!setup_folder_.empty()) {
    testutil::DeleteTree(setup_folder_);
    if (!saved_folder_.empty()) ::MoveFileExW(saved_folder_.c_str(), setup_folder_.c_str(), 0);
  }
  for (const SavedKey& saved : keys_) {
    if (saved.saved.empty()) continue;
    ::RegDeleteTreeW(saved.root, saved.key);
    if (CopyKey(HKEY_CURRENT_USER, saved.saved, saved.root, saved.key)) {
      ::RegDeleteTreeW(HKEY_CURRENT_USER, saved.saved.c_str());
    }
  }
  // Only when empty: a copy that could not be put back stays.
  ::RegDeleteKeyW(HKEY_CURRENT_USER, kSavedStateKey);
}

std::wstring InstallerExe() {
  return testutil::HostPath(ZORQ_INSTALLER_EXE);
}
std::wstring PeerStandInExe() {
  return testutil::HostPath(ZORQ_PEER_STANDIN_EXE);
}

bool WaitForExitWithoutFrame(const testutil::ChildProcess& process, DWORD bound_ms,
                             DWORD* exit_code, bool* showed_frame) {
  *showed_frame = false;
  const DWORD start = ::GetTickCount();
  for (;;) {
    if (ShowsFrame(process.id())) *showed_frame = true;
    if (process.WaitForExit(50, exit_code)) return true;
    if (::GetTickCount() - start > bound_ms) return false;
  }
}

LRESULT SendCopyData(HWND frame, const COPYDATASTRUCT* data) {
  DWORD_PTR reply = 0;
  if (!::SendMessageTimeoutW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(data), SMTO_NORMAL,
                             10000, &reply)) {
    return -1;
  }
  return static_cast<LRESULT>(reply);
}

LRESULT SendPeerCommand(HWND frame, uint32_t command, uint32_t key) {
  const PeerBlock block = MakePeerBlock(command, key);
  const COPYDATASTRUCT data = DescribePeerBlock(block);
  return SendCopyData(frame, &data);
}

long QuitInstaller(const testutil::ChildProcess& process, HWND frame) {
  ::PostMessageW(frame, WM_SETUP_QUIT, 0, 0);
  DWORD code = 0;
  if (!process.WaitForExit(30000, &code)) return -1;
  return static_cast<long>(code);
}

}  // namespace setup
