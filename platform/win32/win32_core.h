// What the Windows roles share: the module, the program's own dialogs and their sinks, and
// the position maps of the wide edit controls.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/message_sink.h"
#include "platform/types.h"
#include "platform/win32/win32_edit_text.h"

namespace win32desk {

using platform::WindowHandle;

inline HWND toHwnd(WindowHandle w) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w.value));
}
inline WindowHandle toHandle(HWND w) {
    return WindowHandle{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(w))};
}

// Private messages (msg::user + n) travel as WM_APP + n: WM_USER + n on a dialog is the
// dialog manager's own (DM_GETDEFID, DM_SETDEFID, DM_REPOSITION).
inline constexpr unsigned kPrivateBase = WM_APP;
inline constexpr unsigned kPrivateCount = 0xC000 - WM_APP;

struct DialogRecord {
    platform::DialogSink* sink = nullptr;
    bool destroying = false;
    // The control the program focused while the dialog was still hidden.
    HWND pendingFocus = nullptr;
};

// Posted to a dialog with a list box (lParam) whose drawing was turned off while it was
// refilled: drawn again once the handler that fills it has returned.
inline UINT listRedrawMessage() {
    static const UINT message = RegisterWindowMessageW(L"SpellProgramListRedraw");
    return message;
}

struct Win32Core {
    HINSTANCE instance = nullptr;
    std::map<HWND, DialogRecord> dialogs;
    std::map<HWND, EditText> edits;
    // One of the program's own windows to bring to the front once the thread is back in
    // its message loop, unless something else is brought forward or shown first.
    HWND deferredActivation = nullptr;
    UINT_PTR deferredTimer = 0;

    void dropDeferredActivation() {
        deferredActivation = nullptr;
        if (deferredTimer) KillTimer(nullptr, deferredTimer);
        deferredTimer = 0;
    }
    // Before a window of another kind opens (a console), while the program may still move
    // the foreground.
    void activateDeferredNow() {
        const HWND hwnd = deferredActivation;
        dropDeferredActivation();
        if (hwnd && IsWindow(hwnd)) SetForegroundWindow(hwnd);
    }

    DialogRecord* dialog(HWND window) {
        auto it = dialogs.find(window);
        return it == dialogs.end() ? nullptr : &it->second;
    }
    void forgetEdit(HWND window) { edits.erase(window); }
};

}  // namespace win32desk
