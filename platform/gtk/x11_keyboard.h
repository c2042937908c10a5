// Synthesized key events through XTest, with virtual keys mapped to the current layout.
#pragma once

#include <array>
#include <optional>
#include <utility>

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
    ~X11Keyboard() override;
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) override;
    unsigned mapVirtualKey(int virtualKey) override;
    std::int16_t vkKeyScan(char ch) override;
    std::int16_t getKeyState(int virtualKey) override;
    bool anyKeyDown() override;
    bool takeUntypedPress() override { return std::exchange(m_untypedPress, false); }

private:
    bool m_untypedPress = false;
    // The server's key state and layout group as one burst of keys sees them: read once
    // (each question is a round trip), kept up to date with the keys sent, and forgotten
    // when the main loop next runs, so that the user's own keys are seen again.
    struct Snapshot {
        std::optional<std::array<char, 32>> keys;
        std::optional<unsigned> group;
    };
    bool down(int keycode);
    unsigned group();
    Snapshot& snapshot();
    static gboolean forgetSnapshot(gpointer self);

    int keycodeFor(int virtualKey);
    void waitForHotkeyRelease();
    void fake(int keycode, bool down);

    X11Core& m_core;
    KeyboardTimings m_timings;
    Snapshot m_snapshot;
    guint m_forget = 0;
};

}  // namespace gtkdesk
