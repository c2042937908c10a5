// Dialog controls on Windows. The multi-line edit and the lists are wide controls; their
// positions convert exactly between the seam's UTF-8 bytes and the control's UTF-16 units.
#pragma once

#include "platform/dialog_controls.h"
#include "platform/win32/win32_core.h"

namespace win32desk {

class Win32Controls final : public platform::DialogControls {
public:
    explicit Win32Controls(Win32Core& core) : m_core(core) {}

    WindowHandle dialogItem(WindowHandle dialog, int controlId) override;
    int buttonCheck(WindowHandle control) override;
    void setButtonCheck(WindowHandle control, int state) override;
    void listReset(WindowHandle list) override;
    int listAddString(WindowHandle list, const std::string& text) override;
    int listCurSel(WindowHandle list) override;
    std::string listText(WindowHandle list, int index) override;
    int listCount(WindowHandle list) override;
    void listSetItemHeight(WindowHandle list, int pixels) override;
    platform::FontHandle createPointFont(int tenthsOfPoint, const std::string& face) override;
    void deleteFont(platform::FontHandle font) override;
    void setFont(WindowHandle control, platform::FontHandle font) override;
    int editLineCount(WindowHandle edit) override;
    int editLineIndex(WindowHandle edit, int line) override;
    int editGetLine(WindowHandle edit, int line, char* buffer, int capacity) override;
    std::pair<int, int> editGetSel(WindowHandle edit) override;
    void editSetSel(WindowHandle edit, int start, int end) override;
    void editReplaceSel(WindowHandle edit, const std::string& text) override;
    void editScrollCaret(WindowHandle edit) override;
    int editGetText(WindowHandle edit, char* buffer, int capacity) override;
    int editGetTextFrom(WindowHandle edit, int start, char* buffer, int capacity) override;
    int editLongestUnbrokenRun(WindowHandle edit) override;
    int editLongestUnbrokenRunOf(const platform::DialogTemplate& dialog,
                                 const platform::ControlTemplate& control) override;
    WindowHandle createHotkeyControl(WindowHandle parent, platform::Point topLeft, int width,
                                     int height) override;
    void hotkeySetRules(WindowHandle control, unsigned invalidMask, unsigned replacementModifiers) override;
    void hotkeySet(WindowHandle control, int virtualKey, unsigned modifierFlags) override;
    int hotkeyGet(WindowHandle control) override;

private:
    // The edit's text and position map, read again when the control's text changed.
    const EditText& editText(HWND edit);
    // The edit's text by lines when it is a multi-line edit; null otherwise.
    const EditText* editLines(HWND edit);

    Win32Core& m_core;
};

}  // namespace win32desk
