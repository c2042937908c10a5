// Synthesized key events through XTest, with virtual keys mapped to the current layout.
#pragma once

#include "platform/gtk/x11_core.h"
#include "platform/keyboard.h"

namespace gtkdesk {

struct KeyboardTimings {
    // Between injected events. None: mousepad, gedit, kwrite, AbiWord and LibreOffice Writer
    // take a Control+C and a Control+V typed without pauses, and a pause after the chord's
    // last key only kept the thread from serving the paste.
    unsigned eventDelayMs = 0;
    unsigned releaseWaitMs = 1000;  // longest wait for the user to let go of the hotkey
    unsigned pollMs = 2;
};

class X11Keyboard final : public platform::Keyboard {
public:
    explicit X11Keyboard(X11Core& core, KeyboardTimings timings = {}) : m_core(core), m_timings(timings) {}

    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) override;
    unsigned mapVirtualKey(int virtualKey) override;
    std::int16_t vkKeyScan(char ch) override;
    std::int16_t getKeyState(int virtualKey) override;
    bool anyKeyDown() override;

private:
    int keycodeFor(int virtualKey);
    void waitForHotkeyRelease();
    void fake(int keycode, bool down);

    X11Core& m_core;
    KeyboardTimings m_timings;
};

}  // namespace gtkdesk
