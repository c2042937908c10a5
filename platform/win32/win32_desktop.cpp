/*
 * Owns one instance of each Windows role and hands them out together as one Platform. The roles
 * built on `core` share its dialog table and edit maps, and the reference from platform() is good
 * only while the Win32Desktop lives.
 */
#include "platform/win32/win32_desktop.h"

#include <commctrl.h>

#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_core.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_services.h"
#include "platform/win32/win32_windows.h"

namespace win32desk {

struct Win32Desktop::Roles {
    // Declared first, so it is built before the roles that are given it and destroyed after them.
    Win32Core core;
    Win32Windows windows{core};
    Win32Clipboard clipboard;
    Win32Hotkeys hotkeys;
    Win32Keyboard keyboard;
    Win32Timers timers;
    Win32Messaging messaging{core};
    Win32MessageBoxes messageBoxes{core};
    Win32Shell shell;
    Win32Runtime runtime{core};
    Win32DebugOutput debug;
    Win32DialogHost dialogs{core};
    Win32Controls controls{core};
    platform::Platform platform{windows,      clipboard, hotkeys, keyboard, timers,  messaging,
                                messageBoxes, shell,     runtime, debug,    dialogs, controls};
};

Win32Desktop::Win32Desktop(HINSTANCE instance) : m_roles(std::make_unique<Roles>()) {
    m_roles->core.instance = instance;
    // The hotkey control's class comes with the common controls.
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_HOTKEY_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
}

Win32Desktop::~Win32Desktop() {
    // Must run while `core` exists: DestroyWindow calls the dialog procedure at once, which looks
    // the window up in core's table.
    m_roles->dialogs.destroyAll();
}

platform::Platform& Win32Desktop::platform() {
    return m_roles->platform;
}

}  // namespace win32desk
