// System-wide hotkeys delivered as WM_HOTKEY to a window.
#pragma once

#include "platform/types.h"

namespace platform {

// What a registration came to.
enum class HotkeyRegistration {
    registered,   // the combination now reaches the window
    taken,        // refused: another program holds it, or the desktop cannot make the combination
    unavailable,  // this desktop offers the program no global hotkey at all
};

class Hotkeys {
public:
    virtual ~Hotkeys() = default;
    // Registers modifiers (mod:: bits) + virtual key under `id`; why not when it did not.
    virtual HotkeyRegistration registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                              int virtualKey) = 0;
    // Releases the registration; false when there was none.
    virtual bool unregisterHotKey(WindowHandle window, int id) = 0;
    // Drops the presses of `window`'s hotkeys made so far that have not reached it yet.
    virtual void discardPendingPresses(WindowHandle window) = 0;
};

}  // namespace platform
