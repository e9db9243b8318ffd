#pragma once
// The four small windows of the library, each shown through its exported factory and
// driven a little, the way a client uses them.

#include <windows.h>

#include <stdint.h>

#include "delegate_log.h"

enum class SmallWindow { kMessageBox, kUpdate, kProtectEye, kFlashUpdate };

// Shows `window` and returns when it is closed (by the user, by the demo, or because
// `*time_is_up` turned true and every window was asked to close).
void ShowSmallWindow(SmallWindow window, HINSTANCE instance, uint32_t language, DelegateLog* log,
                     const bool* time_is_up);

// Each small window in turn; stops early once `*time_is_up` turns true.
void ShowEachSmallWindow(HINSTANCE instance, uint32_t language, DelegateLog* log,
                         const bool* time_is_up);
