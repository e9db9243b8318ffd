#pragma once
// Value types shared by the client program and the library's windows.

#include <stdint.h>

namespace client_ui {

// Input mode of the digital pen indicator.
enum DigitPenMode : int {
  kDigitPenModeMouse = 1,
  kDigitPenModeHand = 2,
};

// The two audio devices of the foot bar.
enum MediaAudioDeviceUI : int {
  kMediaAudioMicrophone = 0,
  kMediaAudioSpeaker = 1,
};

// Predefined message boxes: 0 is the one with a text of its own; every other value gives
// an empty box with one button.
enum _emMessageBoxSpec : int {
  kMessageBoxSpecNotice = 0,
};

// Browser pages are named by ids the client chooses; this one names no page.
constexpr uint64_t kNoBrowserPage = 0xFFFFFFFFFFFFFFFFull;

}  // namespace client_ui
