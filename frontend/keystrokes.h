// Keystroke synthesis: the five key operations the cycle types with.
#pragma once

#include "app/trace_writer.h"
#include "platform/keyboard.h"

namespace frontend {

class Keystrokes {
public:
    Keystrokes(platform::Keyboard& keyboard, app::TraceWriter* trace)
        : m_keyboard(keyboard), m_trace(trace) {}

    void pressKey(int code) const;
    void releaseKey(int code) const;
    void tapKey(int code) const;
    void typeChar(char ch) const;
    // Key-ups of Alt, Control, left Windows key and Shift, in that order.
    void releaseModifiers() const;
    // Whether a press since the last call could not be typed (see `Keyboard`); clears it.
    bool takeUntypedPress() const { return m_keyboard.takeUntypedPress(); }

private:
    platform::Keyboard& m_keyboard;
    app::TraceWriter* m_trace;
};

// Shift is held for upper-case letters and ASCII punctuation.
bool needsShift(char ch);

}  // namespace frontend
