#pragma once
// The one-time start-up that every exported factory runs first.

#include <windows.h>

namespace client_ui {

// The first initialisation in the process wins: when the framework already has an
// instance (from this library or anyone else), nothing changes. Otherwise the instance
// becomes the framework's, and the skin zip "packres" in its folder is opened.
void EnsureUiInitialized(HINSTANCE instance);

}  // namespace client_ui
