#pragma once
// The peer protocol between installer instances: WM_COPYDATA carrying a 1028-byte block
// (a command and 1024 bytes of command data) to the frame titled "ZorqSetup_FrameWnd".

#include <windows.h>

#include <cstdint>

namespace setup {

inline constexpr wchar_t kSetupFrameTitle[] = L"ZorqSetup_FrameWnd";
inline constexpr wchar_t kUpgradeFrameTitle[] = L"ZorqUpgrade_FrameWnd";

inline constexpr ULONG_PTR kPeerDataId = 12;
inline constexpr uint32_t kPeerCommandQuery = 256;      // answered with the identity
inline constexpr uint32_t kPeerCommandActivate = 2048;  // brings the wizard forward; answered 0

// Identities answered to the query. An installer's is also the key its own query carries.
inline constexpr int kInstallerIdentity = 43981;    // 0xABCD, an installer's frame
inline constexpr int kUninstallerIdentity = 56491;  // 0xDCAB, a running uninstaller

struct PeerBlock {
  uint32_t command;
  uint8_t data[1024];
};
static_assert(sizeof(PeerBlock) == 1028, "the peer block is 1028 bytes on the wire");

// The command with the key as the first u32 of the data (0: all data zero).
PeerBlock MakePeerBlock(uint32_t command, uint32_t key);

// The WM_COPYDATA description of `block`; `block` must outlive the send.
COPYDATASTRUCT DescribePeerBlock(const PeerBlock& block);

// The command of a received block. False when there is no block or it is too short to
// hold a command, in which case nothing of it has been read.
bool ReadPeerCommand(const COPYDATASTRUCT* data, uint32_t* command);

}  // namespace setup
