// The check dialog's read-only multi-line edit control as the walker's TextView.
#pragma once

#include <string>

#include "checker_dialog/text_view.h"
#include "platform/dialog_controls.h"

namespace checker_dialog {

// Passes the TextView calls on to the platform's edit-control functions with the handle given to
// attach. It keeps no copy of text, selection or line positions, so after a replacement the walker
// gets the control's new positions simply by asking again.
class ControlTextView final : public TextView {
public:
    explicit ControlTextView(platform::DialogControls& controls) : m_controls(controls) {}
    // The control, once the dialog has looked it up.
    void attach(platform::WindowHandle edit) { m_edit = edit; }
    platform::WindowHandle handle() const { return m_edit; }

    int getLineCount() override { return m_controls.editLineCount(m_edit); }
    int lineIndex(int line) override { return m_controls.editLineIndex(m_edit, line); }
    int getLine(int line, char* buffer, int capacity) override {
        return m_controls.editGetLine(m_edit, line, buffer, capacity);
    }
    std::pair<int, int> getSel() override { return m_controls.editGetSel(m_edit); }
    void setSel(int start, int end) override { m_controls.editSetSel(m_edit, start, end); }
    // A string_view need not end in a NUL, so its exact bytes are copied into a std::string for
    // the platform call.
    void replaceSel(std::string_view text) override { m_controls.editReplaceSel(m_edit, std::string(text)); }
    void scrollCaret() override { m_controls.editScrollCaret(m_edit); }
    int getText(char* buffer, int capacity) override {
        return m_controls.editGetText(m_edit, buffer, capacity);
    }
    int getTextFrom(int start, char* buffer, int capacity) override {
        const int count = m_controls.editGetTextFrom(m_edit, start, buffer, capacity);
        // A negative count means the control gave no answer, and the base class's version does the
        // reading instead; a count of 0 is an answer and is returned unchanged.
        return count >= 0 ? count : TextView::getTextFrom(start, buffer, capacity);
    }
    int longestUnbrokenRun() override { return m_controls.editLongestUnbrokenRun(m_edit); }

private:
    platform::DialogControls& m_controls;
    // Holds a default handle until attach is called, which must come before the first read through
    // the view.
    platform::WindowHandle m_edit;
};

}  // namespace checker_dialog
