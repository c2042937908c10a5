/*
 * Turns characters and key codes into synthesized key events. Typing a character decides on Shift,
 * looks up its key code and taps it; a press or release ends as one keybdEvent carrying the key
 * code and its mapped scan code. When a trace writer is set, the key is traced before its event
 * goes out.
 */
#include "frontend/keystrokes.h"

#include <cstdint>

namespace frontend {

bool needsShift(char ch) {
    // Plain ASCII classes: the program never changes the runtime's locale.
    const auto c = static_cast<unsigned char>(ch);
    const bool upper = c >= 'A' && c <= 'Z';
    const bool punct =
        c > 32 && c < 127 && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z');
    return upper || punct;
}

void Keystrokes::pressKey(int code) const {
    if (m_trace) m_trace->traceLine("Sending key %i (char %c)", {code, code});
    const unsigned scan = m_keyboard.mapVirtualKey(code);
    m_keyboard.keybdEvent(static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(scan & 0xFF), 0);
}

void Keystrokes::releaseKey(int code) const {
    if (m_trace) {
        const int state = m_keyboard.getKeyState(code);  // widened with its sign
        m_trace->traceLine("Release %i, current state %i\n", {code, state});
    }
    const unsigned scan = m_keyboard.mapVirtualKey(code);
    m_keyboard.keybdEvent(static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(scan & 0xFF),
                          platform::kKeyEventKeyUp);
}

void Keystrokes::tapKey(int code) const {
    pressKey(code);
    releaseKey(code);
}

void Keystrokes::typeChar(char ch) const {
    const bool shift = needsShift(ch);
    if (shift) pressKey(platform::vk::shift);
    // Only the low byte of what vkKeyScan returns reaches the event, since pressKey and releaseKey
    // mask it; Shift therefore comes from the explicit press around the tap.
    tapKey(m_keyboard.vkKeyScan(ch));
    if (needsShift(ch)) releaseKey(platform::vk::shift);
}

void Keystrokes::releaseModifiers() const {
    releaseKey(platform::vk::menu);
    releaseKey(platform::vk::control);
    releaseKey(platform::vk::lwin);
    releaseKey(platform::vk::shift);
}

}  // namespace frontend
