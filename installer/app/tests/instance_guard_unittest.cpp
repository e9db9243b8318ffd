// QueryPeer against frames in this process; Acquire runs in real processes
// (single_instance_process_unittest.cpp).

#include "app/instance_guard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/installer_app.h"
#include "app/main_frame.h"
#include "app/peer_message.h"
#include "engine/ui_engine.h"

namespace setup {
namespace {

struct Received {
  ULONG_PTR id = 0;
  DWORD size = 0;
  uint32_t command = 0;
  uint32_t key = 1;
};
Received* g_received = nullptr;

// A frame that answers like a running uninstaller.
LRESULT CALLBACK UninstallerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const auto* block = static_cast<const PeerBlock*>(data->lpData);
    *g_received = {data->dwData, data->cbData, block->command, 0};
    std::memcpy(&g_received->key, block->data, sizeof(uint32_t));
    return kUninstallerIdentity;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(InstanceGuardTest, QueryPeerAnswersTheIdentityOfTheSetupFrame) {
  CSetupInstanceGuard guard(kInstallerIdentity);
  EXPECT_EQ(0, guard.QueryPeer());  // no frame

  WNDCLASSW wc = {};
  wc.lpfnWndProc = UninstallerProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZorqUninstallerStandIn";
  ::RegisterClassW(&wc);
  const HWND uninstaller = ::CreateWindowExW(0, wc.lpszClassName, kSetupFrameTitle, WS_POPUP, 0, 0,
                                             10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(nullptr, uninstaller);
  Received received;
  g_received = &received;
  EXPECT_EQ(kUninstallerIdentity, guard.QueryPeer());
  EXPECT_EQ(12u, received.id);
  EXPECT_EQ(1028u, received.size);
  EXPECT_EQ(kPeerCommandQuery, received.command);
  EXPECT_EQ(0u, received.key);  // the final query carries no key
  ::DestroyWindow(uninstaller);
  g_received = nullptr;

  // An installer's frame answers its own identity; an upgrade frame is not asked.
  CInstallerApp app;
  auto* upgrade = new CMainFrame(kSetupTypeUpgrade);
  ASSERT_TRUE(upgrade->CreateHidden());
  EXPECT_EQ(0, guard.QueryPeer());
  auto* normal = new CMainFrame(kSetupTypeNormal);
  ASSERT_TRUE(normal->CreateHidden());
  EXPECT_EQ(kInstallerIdentity, guard.QueryPeer());
  delete normal;
  delete upgrade;
}

}  // namespace
}  // namespace setup
