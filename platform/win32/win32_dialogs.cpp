#include "platform/win32/win32_dialogs.h"

#include <exception>
#include <vector>

#include "platform/win32/win32_dialog_template.h"
#include "platform/win32/win32_windows.h"

namespace win32desk {

namespace msg = platform::msg;

namespace {

struct CreateParams {
    Win32Core* core;
    platform::DialogSink* sink;
};

Win32Core* coreOf(HWND dialog) {
    return reinterpret_cast<Win32Core*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

INT_PTR answer(HWND dialog, platform::LResult result) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(result));
    return TRUE;
}

// The dialog manager selects the whole text of an edit that Tab (or the dialog's
// reactivation) moves the focus into. A multi-line edit is the text under check: its
// selection is the highlighted word, which a replacement takes the place of, so it keeps it.
// Subclassed by its window procedure, the edit's own kept in its user data: the common
// controls' subclassing reads a window property at every message, a round trip to the
// Wine server, and the walker asks the edit thousands of times in a long text.
LRESULT CALLBACK keepSelection(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    const LRESULT result = CallWindowProcW(own, edit, message, wParam, lParam);
    return message == WM_GETDLGCODE ? result & ~static_cast<LRESULT>(DLGC_HASSETSEL) : result;
}

BOOL CALLBACK prepareEdit(HWND control, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(control, cls, 16);
    if (lstrcmpiW(cls, L"Edit") != 0) return TRUE;
    SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    if (GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE) {
        SetWindowLongPtrW(control, GWLP_USERDATA, GetWindowLongPtrW(control, GWLP_WNDPROC));
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&keepSelection));
    }
    return TRUE;
}

INT_PTR handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// No error may unwind through the system's frames: one that leaves a handler is reported,
// as the framework reports its own, and the message is abandoned.
INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return handle(dialog, message, wParam, lParam);
    } catch (const std::exception& e) {
        MessageBoxA(dialog, e.what(), "Error", MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBoxA(dialog, "An unexpected error occurred.", "Error", MB_OK | MB_ICONERROR);
    }
    return FALSE;
}

// The messages the program's message tables know. Everything else, and the system's own
// menu commands, get the dialog manager's default processing.
INT_PTR handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // An edit control takes at most 32 767 characters from a replacement unless told
        // otherwise; the text under check may be far longer.
        EnumChildWindows(dialog, prepareEdit, 0);
        const auto* params = reinterpret_cast<const CreateParams*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(params->core));
        params->core->dialogs[dialog].sink = params->sink;
        params->sink->attachWindow(toHandle(dialog));
        params->sink->handleMessage(msg::initDialog, 0, 0);
        // The host sets the focus when it shows the dialog.
        return FALSE;
    }
    if (message == listRedrawMessage()) {
        const auto list = reinterpret_cast<HWND>(lParam);
        if (IsWindow(list) && GetParent(list) == dialog) {
            SendMessageW(list, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(list, nullptr, TRUE);
        }
        return TRUE;
    }
    Win32Core* core = coreOf(dialog);
    DialogRecord* record = core ? core->dialog(dialog) : nullptr;
    if (!record || !record->sink) return FALSE;
    platform::DialogSink& sink = *record->sink;
    switch (message) {
        case WM_COMMAND:
        case WM_TIMER:
        case WM_HOTKEY:
        case WM_DRAWCLIPBOARD:
        case WM_CHANGECBCHAIN:
        case WM_CLOSE:
            sink.handleMessage(message, wParam, lParam);
            return TRUE;
        case WM_SYSCOMMAND:
            // The program's own menu items; minimize, move, close and the rest work as usual
            // (Close arrives as WM_CLOSE).
            if ((wParam & 0xFFF0) >= 0xF000) return FALSE;
            sink.handleMessage(message, wParam, lParam);
            return TRUE;
        case WM_PAINT:
            // The program draws nothing itself.
            sink.handleMessage(message, wParam, lParam);
            return FALSE;
        case WM_QUERYENDSESSION:
            return answer(dialog, sink.handleMessage(message, wParam, lParam));
        case WM_QUERYDRAGICON: {
            const platform::LResult icon = sink.handleMessage(message, wParam, lParam);
            return icon ? reinterpret_cast<INT_PTR>(LoadIconA(core->instance, MAKEINTRESOURCEA(icon)))
                        : FALSE;
        }
        case WM_DESTROY:
            // Destroyed from outside the host (the system ending the session).
            if (!record->destroying) {
                record->destroying = true;
                sink.handleMessage(msg::destroy, 0, 0);
            }
            return FALSE;
        case WM_NCDESTROY:
            core->dialogs.erase(dialog);
            return FALSE;
        default:
            if (message >= kPrivateBase && message - kPrivateBase < kPrivateCount)
                return answer(dialog,
                              sink.handleMessage(msg::user + (message - kPrivateBase), wParam, lParam));
            return FALSE;
    }
}

}  // namespace

WindowHandle Win32DialogHost::createDialog(const platform::DialogTemplate& tmpl, WindowHandle owner,
                                           platform::DialogSink& sink) {
    const std::vector<std::uint32_t> bytes = buildDialogTemplateEx(tmpl);
    CreateParams params{&m_core, &sink};
    const HWND dialog =
        CreateDialogIndirectParamW(m_core.instance, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                   toHwnd(owner), dialogProc, reinterpret_cast<LPARAM>(&params));
    return toHandle(dialog);
}

void Win32DialogHost::showDialog(WindowHandle window, bool focusFirstTabStop) {
    const HWND dialog = toHwnd(window);
    DialogRecord* record = m_core.dialog(dialog);
    if (!record) return;
    m_core.dropDeferredActivation();
    ShowWindow(dialog, SW_SHOWNORMAL);
    // The editor may still have the foreground: the program's own window is no longer
    // brought forward before a check's dialog.
    bringToFront(dialog);
    if (focusFirstTabStop) {
        // As the dialog manager focuses a control: an edit's text is selected, and a push
        // button becomes the default one.
        if (const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE))
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    } else if (record->pendingFocus && IsWindow(record->pendingFocus)) {
        SetFocus(record->pendingFocus);
    }
    record->pendingFocus = nullptr;
}

void Win32DialogHost::enableWindow(WindowHandle window, bool enable) {
    EnableWindow(toHwnd(window), enable ? TRUE : FALSE);
}

void Win32DialogHost::runModalLoop(WindowHandle window, const std::function<bool()>& done) {
    const HWND dialog = toHwnd(window);
    MSG m;
    while (!done()) {
        const BOOL got = GetMessageW(&m, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT: every loop up to the outermost one ends.
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        if (got == -1) return;
        // Tab, the arrows, Enter and Esc move and press as in any dialog.
        if (IsWindow(dialog) && IsDialogMessageW(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void Win32DialogHost::destroyWindow(WindowHandle window) {
    const HWND hwnd = toHwnd(window);
    if (!IsWindow(hwnd)) return;
    if (DialogRecord* record = m_core.dialog(hwnd)) {
        if (record->destroying) return;
        record->destroying = true;
        if (record->sink) record->sink->handleMessage(msg::destroy, 0, 0);
        // The sink hears nothing more from this window.
        if ((record = m_core.dialog(hwnd))) record->sink = nullptr;
    }
    for (auto it = m_core.edits.begin(); it != m_core.edits.end();)
        it = (it->first == hwnd || GetAncestor(it->first, GA_PARENT) == hwnd) ? m_core.edits.erase(it) : ++it;
    DestroyWindow(hwnd);
}

void Win32DialogHost::destroyAll() {
    // The program is ending: the dialogs' objects may be gone already, so their windows go
    // without a word to them.
    std::vector<HWND> open;
    for (auto& [hwnd, record] : m_core.dialogs) {
        record.sink = nullptr;
        open.push_back(hwnd);
    }
    m_core.edits.clear();
    for (const HWND hwnd : open)
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

}  // namespace win32desk
