// Synthesized keyboard input and the layout lookups it needs.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Injects one key event (flags 0 or kKeyEventKeyUp) into the input stream; nothing to report.
    virtual void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) = 0;
    // The layout's scan code for a virtual key; 0 when it has none.
    virtual unsigned mapVirtualKey(int virtualKey) = 0;
    // Virtual key in the low byte, shift state in the high byte; -1 when no key types `ch`.
    virtual std::int16_t vkKeyScan(char ch) = 0;
    // Key state as GetKeyState: negative while down; 0 or 1 while up.
    virtual std::int16_t getKeyState(int virtualKey) = 0;
    // True while any key of the keyboard is down, as the keyboard is now (not as the
    // thread's last message saw it); false when that cannot be told.
    virtual bool anyKeyDown() = 0;
    // Whether a key press since the last call was not typed because the layout has no key
    // for it (a desktop that types only through the user's own layout); clears the report.
    virtual bool takeUntypedPress() { return false; }
};

}  // namespace platform
