// Global hotkeys, synthesized keys and timers on Windows: thin forms of the Win32 calls.
#pragma once

#include "platform/hotkeys.h"
#include "platform/keyboard.h"
#include "platform/timers.h"
#include "platform/win32/win32_core.h"

namespace win32desk {

class Win32Hotkeys final : public platform::Hotkeys {
public:
    platform::HotkeyRegistration registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) override;
    bool unregisterHotKey(WindowHandle window, int id) override;
    void discardPendingPresses(WindowHandle window) override;
};

class Win32Keyboard final : public platform::Keyboard {
public:
    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) override;
    unsigned mapVirtualKey(int virtualKey) override;
    std::int16_t vkKeyScan(char ch) override;
    std::int16_t getKeyState(int virtualKey) override;
    bool anyKeyDown() override;
};

// Timers have no callback: they arrive as WM_TIMER at the window, so its thread must be pumping
// messages.
class Win32Timers final : public platform::Timers {
public:
    bool setTimer(WindowHandle window, unsigned id, unsigned ms) override;
    bool killTimer(WindowHandle window, unsigned id) override;
    std::uint64_t tickCount() override;
};

}  // namespace win32desk
