#pragma once
// Everything a client program of Wintrel.dll includes.

#include "wintrel/flash_update_window.h"
#include "wintrel/main_window.h"
#include "wintrel/message_box.h"
#include "wintrel/protect_eye_window.h"
#include "wintrel/ui_types.h"
#include "wintrel/update_window.h"
