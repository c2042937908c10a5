// Every role a backend provides, handed to the logic as one bundle.
#pragma once

#include "platform/clipboard.h"
#include "platform/debug_output.h"
#include "platform/dialog_controls.h"
#include "platform/dialog_host.h"
#include "platform/hotkeys.h"
#include "platform/keyboard.h"
#include "platform/message_boxes.h"
#include "platform/messaging.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/timers.h"
#include "platform/window_system.h"

namespace platform {

// Owns nothing: each member is a reference, so the backend's objects must outlive this bundle and
// every copy of it. A copy shares the same objects, and a bundle cannot be assigned to afterwards.
struct Platform {
    // Positional initializers bind in declaration order, so a reordering here must be matched
    // wherever a bundle is built that way.
    WindowSystem& windows;
    Clipboard& clipboard;
    Hotkeys& hotkeys;
    Keyboard& keyboard;
    Timers& timers;
    Messaging& messaging;
    MessageBoxes& messageBoxes;
    Shell& shell;
    Runtime& runtime;
    DebugOutput& debug;
    DialogHost& dialogs;
    DialogControls& controls;
};

}  // namespace platform
