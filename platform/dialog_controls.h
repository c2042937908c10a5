// Typed access to a dialog's controls, by the messages the logic would send them.
#pragma once

#include <string>
#include <utility>

#include "platform/dialog_template.h"
#include "platform/types.h"

namespace platform {

struct FontHandle {
    std::uint64_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
};

class DialogControls {
public:
    virtual ~DialogControls() = default;
    // The control with this id in the dialog; kNoWindow when there is none.
    virtual WindowHandle dialogItem(WindowHandle dialog, int controlId) = 0;

    // BM_GETCHECK: 1 ticked, 0 clear; 0 when the control is gone.
    virtual int buttonCheck(WindowHandle control) = 0;
    // BM_SETCHECK with the value as given (a stored 2 stays 2 in the button state).
    virtual void setButtonCheck(WindowHandle control, int state) = 0;

    // LB_RESETCONTENT.
    virtual void listReset(WindowHandle list) = 0;
    // LB_ADDSTRING; the new index, -1 on failure.
    virtual int listAddString(WindowHandle list, const std::string& text) = 0;
    // LB_GETCURSEL; -1 when nothing is selected.
    virtual int listCurSel(WindowHandle list) = 0;
    // LB_GETTEXT; empty for an index out of range.
    virtual std::string listText(WindowHandle list, int index) = 0;
    // LB_GETCOUNT; 0 when the control is gone.
    virtual int listCount(WindowHandle list) = 0;
    // LB_SETITEMHEIGHT for all items.
    virtual void listSetItemHeight(WindowHandle list, int pixels) = 0;

    // A point font (size in tenths of a point); an empty handle when none can be made.
    virtual FontHandle createPointFont(int tenthsOfPoint, const std::string& face) = 0;
    // Releases a font made by createPointFont.
    virtual void deleteFont(FontHandle font) = 0;
    // WM_SETFONT with redraw; the font must outlive the control's use of it.
    virtual void setFont(WindowHandle control, FontHandle font) = 0;

    // Multi-line edit (EM_* messages). Positions count bytes of the text.
    // Lines are display lines where the control wraps its text itself (Win32, the simulated
    // edit) and paragraphs where display lines cost a layout of all the text before them (GTK).
    // The number of lines; 0 when `edit` is no edit.
    virtual int editLineCount(WindowHandle edit) = 0;
    // Where line `line` starts; -1 when there is no such line or no such edit.
    virtual int editLineIndex(WindowHandle edit, int line) = 0;
    // Copies at most `capacity` bytes of the line, no break, no terminator; the count copied.
    virtual int editGetLine(WindowHandle edit, int line, char* buffer, int capacity) = 0;
    // The selection's start and end; {0, 0} when `edit` is no edit.
    virtual std::pair<int, int> editGetSel(WindowHandle edit) = 0;
    // Selects [start, end); does nothing when `edit` is no edit.
    virtual void editSetSel(WindowHandle edit, int start, int end) = 0;
    // Replaces the selection with `text`, the caret after it; does nothing when `edit` is no edit.
    virtual void editReplaceSel(WindowHandle edit, const std::string& text) = 0;
    // Scrolls the caret into view; does nothing when `edit` is no edit.
    virtual void editScrollCaret(WindowHandle edit) = 0;
    // Copies at most capacity - 1 bytes of the whole text and a NUL; the count copied.
    virtual int editGetText(WindowHandle edit, char* buffer, int capacity) = 0;
    // Copies at most `capacity` bytes of the text from `start`, no terminator; the count
    // copied. -1: not offered, the caller reads through editGetText.
    virtual int editGetTextFrom(WindowHandle, int, char*, int) { return -1; }
    // Sets the whole text of a multi-line edit by taking `text` over (it is left empty), which
    // spares a long text a copy; false when not offered: `text` is as it was, and the caller
    // sets it as the window's text.
    virtual bool editTakeText(WindowHandle, std::string&) { return false; }
    // The longest run of bytes without a space that the edit never breaks across lines,
    // when it wraps only after spaces and tabs; 0 when it cannot say; INT_MAX when its
    // lines are the paragraphs themselves.
    virtual int editLongestUnbrokenRun(WindowHandle) { return 0; }
    // What editLongestUnbrokenRun will say of a multi-line edit made from this control of
    // this dialog template (or less), asked before any dialog exists; 0 when it cannot say.
    virtual int editLongestUnbrokenRunOf(const DialogTemplate&, const ControlTemplate&) { return 0; }

    // Creates a hotkey control (a bare-key field) at client pixels; kNoWindow on failure.
    virtual WindowHandle createHotkeyControl(WindowHandle parent, Point topLeft, int width, int height) = 0;
    // HKM_SETRULES: combinations in `invalidMask` get `replacementModifiers` instead.
    virtual void hotkeySetRules(WindowHandle control, unsigned invalidMask,
                                unsigned replacementModifiers) = 0;
    // HKM_SETHOTKEY: virtual key and hotkeyf:: modifier flags.
    virtual void hotkeySet(WindowHandle control, int virtualKey, unsigned modifierFlags) = 0;
    // HKM_GETHOTKEY: virtual key in the low byte, flags in the next; 0 when empty or gone.
    virtual int hotkeyGet(WindowHandle control) = 0;
};

}  // namespace platform
