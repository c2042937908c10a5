#include "platform/win32/win32_input.h"

// Windows 7 and later: a held hotkey sends one WM_HOTKEY, not one per auto-repeat.
#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

namespace win32desk {

platform::HotkeyRegistration Win32Hotkeys::registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                                          int virtualKey) {
    // On the window, not the thread: thread messages are lost while a modal loop runs.
    const bool ok =
        RegisterHotKey(toHwnd(window), id, modifiers | MOD_NOREPEAT, static_cast<UINT>(virtualKey)) != FALSE;
    return ok ? platform::HotkeyRegistration::registered : platform::HotkeyRegistration::taken;
}

bool Win32Hotkeys::unregisterHotKey(WindowHandle window, int id) {
    return UnregisterHotKey(toHwnd(window), id) != FALSE;
}

void Win32Hotkeys::discardPendingPresses(WindowHandle window) {
    MSG msg;
    while (PeekMessageW(&msg, toHwnd(window), WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
    }
}

void Win32Keyboard::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) {
    keybd_event(virtualKey, scanCode, flags, 0);
}

unsigned Win32Keyboard::mapVirtualKey(int virtualKey) {
    return MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
}

std::int16_t Win32Keyboard::vkKeyScan(char ch) {
    return static_cast<std::int16_t>(VkKeyScanA(ch));
}

std::int16_t Win32Keyboard::getKeyState(int virtualKey) {
    return static_cast<std::int16_t>(GetKeyState(virtualKey));
}

bool Win32Keyboard::anyKeyDown() {
    // The asynchronous state: a thread that dispatched nothing meanwhile has a stale
    // GetKeyState. Codes 1 to 6 are mouse buttons.
    for (int vk = 8; vk < 255; ++vk)
        if (GetAsyncKeyState(vk) & 0x8000) return true;
    return false;
}

bool Win32Timers::setTimer(WindowHandle window, unsigned id, unsigned ms) {
    return SetTimer(toHwnd(window), id, ms, nullptr) != 0;
}

bool Win32Timers::killTimer(WindowHandle window, unsigned id) {
    return KillTimer(toHwnd(window), id) != FALSE;
}

std::uint64_t Win32Timers::tickCount() {
    return GetTickCount64();
}

}  // namespace win32desk
