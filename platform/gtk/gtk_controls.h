// Typed access to a dialog's controls, answering the messages the logic would send them.
#pragma once

#include <map>
#include <string>

#include "platform/dialog_controls.h"
#include "platform/gtk/gtk_core.h"

namespace gtkdesk {

// A control's window text (label, button caption, field contents); empty for others.
std::string controlText(Node& control);
// Replaces the text without raising a change notice. Returns false if the control refuses it.
bool setControlText(Node& control, const std::string& text);

// Holds no control state of its own beyond the fonts; whatever belongs to one control is kept in
// its registry node, so it is found again by handle alone.
class GtkControls final : public platform::DialogControls {
public:
    explicit GtkControls(GtkCore& core) : m_core(core) {}

    WindowHandle dialogItem(WindowHandle dialog, int controlId) override;
    int buttonCheck(WindowHandle control) override;
    void setButtonCheck(WindowHandle control, int state) override;
    void listReset(WindowHandle list) override;
    // Use the returned index rather than assuming the row was appended: a sorted list chooses the
    // place itself.
    int listAddString(WindowHandle list, const std::string& text) override;
    int listCurSel(WindowHandle list) override;
    std::string listText(WindowHandle list, int index) override;
    int listCount(WindowHandle list) override;
    void listSetItemHeight(WindowHandle list, int pixels) override;
    platform::FontHandle createPointFont(int tenthsOfPoint, const std::string& face) override;
    void deleteFont(platform::FontHandle font) override;
    // The font is looked up during this call only; an unknown control or font leaves the present
    // look unchanged.
    void setFont(WindowHandle control, platform::FontHandle font) override;
    int editLineCount(WindowHandle edit) override;
    int editLineIndex(WindowHandle edit, int line) override;
    int editGetLine(WindowHandle edit, int line, char* buffer, int capacity) override;
    std::pair<int, int> editGetSel(WindowHandle edit) override;
    void editSetSel(WindowHandle edit, int start, int end) override;
    void editReplaceSel(WindowHandle edit, const std::string& text) override;
    void editScrollCaret(WindowHandle edit) override;
    int editGetText(WindowHandle edit, char* buffer, int capacity) override;
    // Gives -1 for anything but a multi-line text view, single-line entries included.
    int editGetTextFrom(WindowHandle edit, int start, char* buffer, int capacity) override;
    // On success the text is moved out of the caller's string, which is left empty, and this saves
    // a copy of a long text.
    bool editTakeText(WindowHandle edit, std::string& text) override;
    int editLongestUnbrokenRun(WindowHandle edit) override;
    int editLongestUnbrokenRunOf(const platform::DialogTemplate& dialog,
                                 const platform::ControlTemplate& control) override;
    WindowHandle createHotkeyControl(WindowHandle parent, platform::Point topLeft, int width,
                                     int height) override;
    void hotkeySetRules(WindowHandle control, unsigned invalidMask, unsigned replacementModifiers) override;
    void hotkeySet(WindowHandle control, int virtualKey, unsigned modifierFlags) override;
    int hotkeyGet(WindowHandle control) override;

private:
    // These three return null unless the handle names a control of the matching kind, so their
    // result must be tested before use.
    Node* list(WindowHandle h);
    Node* textView(WindowHandle h);
    Node* entry(WindowHandle h);

    struct Font {
        int tenths;
        std::string face;
    };
    // Held by reference, so the core must outlive this object; GtkDesktop's Roles declares it
    // first for that order.
    GtkCore& m_core;
    std::map<std::uint64_t, Font> m_fonts;
    // Starts at 1, so a handle with value 0 matches no font.
    std::uint64_t m_nextFont = 1;
};

}  // namespace gtkdesk
