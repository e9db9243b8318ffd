#pragma once
// The main window demo: a small browser-like host. It creates the library's main window,
// opens a few tabs, draws each page itself in a child window placed where the library
// says the page lies, follows addresses, navigation, tab selection and closing, answers
// the recording, audio, pen and menu questions, and logs every delegate call.

#include <windows.h>

#include <stdint.h>

#include "delegate_log.h"

// Returns when the main window is gone. With `tour`, a message box is shown over the
// main window once it is up. `*time_is_up` turns true when --exit-after ends the demo.
void RunBrowserHost(HINSTANCE instance, uint32_t language, DelegateLog* log, bool tour,
                    const bool* time_is_up);
