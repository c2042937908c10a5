// Top-level windows: titles, foreground, minimise and restore, icons, menus.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// One entry of a submenu of the system menu. System command ids are multiples of 16: the
// platform keeps the low four bits for itself.
struct MenuEntry {
    unsigned commandId = 0;  // 0 with no text and no entries: a separator
    std::string text;
    bool checked = false;
    std::vector<MenuEntry> entries;  // not empty: the entry opens a submenu of these
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Top-level window whose whole title equals `title`, case ignored; kNoWindow if none.
    virtual WindowHandle findWindow(const std::string& title) = 0;
    // Marks a top-level window of this program as the running instance of the program
    // `name`, a mark other processes can see whatever the window's title reads; false when
    // the desktop has no such mark or the window is gone.
    virtual bool markProgramWindow(WindowHandle, const std::string&) { return false; }
    // A top-level window, of any process, marked as the running instance of `name`
    // (exact match); kNoWindow if none.
    virtual WindowHandle findProgramWindow(const std::string&) { return platform::kNoWindow; }
    // The running instance of the program `name`, whose main window is titled `name` or marked
    // as it: findWindow, then findProgramWindow, unless the desktop asks both at once.
    virtual WindowHandle findRunningInstance(const std::string& name) {
        const WindowHandle titled = findWindow(name);
        return titled ? titled : findProgramWindow(name);
    }
    // The foreground window; kNoWindow when none can be told.
    virtual WindowHandle getForegroundWindow() = 0;
    // Brings the window forward; false when the desktop refused or the window is gone.
    virtual bool setForegroundWindow(WindowHandle window) = 0;
    // Shows, restores or minimises; false when the window is gone.
    virtual bool showWindow(WindowHandle window, ShowCommand command) = 0;
    // True while the window exists.
    virtual bool isWindow(WindowHandle window) = 0;
    // Sets the caption; false when the window is gone.
    virtual bool setWindowText(WindowHandle window, const std::string& text) = 0;
    // The caption; empty when the window is gone.
    virtual std::string getWindowText(WindowHandle window) = 0;
    // Gives the keyboard focus to a window or control; false when it is gone.
    virtual bool setFocus(WindowHandle window) = 0;
    // Screen rectangle in pixels; an empty rectangle when the window is gone.
    virtual Rect getWindowRect(WindowHandle window) = 0;
    // Converts a screen point to the window's client coordinates; the point unchanged on failure.
    virtual Point screenToClient(WindowHandle window, Point screen) = 0;
    // Sets the big or small icon from an icon resource id; false when it is missing.
    virtual bool setIcon(WindowHandle window, int iconId, bool big) = 0;
    // Appends a separator and a command item to the window's system menu; false when it has none.
    virtual bool appendSystemMenuItem(WindowHandle window, unsigned commandId, const std::string& text) = 0;
    // Appends a separator and an item opening a submenu of `entries`; false when the window
    // has no system menu.
    virtual bool appendSystemSubmenu(WindowHandle window, const std::string& text,
                                     const std::vector<MenuEntry>& entries) = 0;
    // Sets or clears the check mark of a command anywhere in the system menu; false when the
    // menu has no such command.
    virtual bool checkSystemMenuItem(WindowHandle window, unsigned commandId, bool checked) = 0;
};

}  // namespace platform
