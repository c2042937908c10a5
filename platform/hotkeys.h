// System-wide hotkeys delivered as WM_HOTKEY to a window.
#pragma once

#include "platform/types.h"

namespace platform {

class Hotkeys {
public:
    virtual ~Hotkeys() = default;
    // Registers modifiers (mod:: bits) + virtual key under `id`; false when taken or not acceptable.
    virtual bool registerHotKey(WindowHandle window, int id, unsigned modifiers, int virtualKey) = 0;
    // Releases the registration; false when there was none.
    virtual bool unregisterHotKey(WindowHandle window, int id) = 0;
};

}  // namespace platform
