// Every dialog the programs show, made from its template by the Windows desktop: each
// control's text, drawn in the control's own font, fits inside the control, so nothing is
// cut off or wrapped out of sight.
#include <windows.h>

#include <string>

#include "platform/win32/win32_desktop.h"
#include "resources/templates.h"
#include "tests/windows/checks/check.h"

namespace win_checks {

namespace {

class QuietSink final : public platform::DialogSink {
public:
    void attachWindow(platform::WindowHandle) override {}
    platform::LResult handleMessage(unsigned, platform::WParam, platform::LParam) override { return 0; }
};

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

struct Room {
    int width;   // what the text may take across
    int height;  // and down
    bool wraps;  // whether the control breaks lines
};

// The part of a control that its text is drawn in, as the system's own controls lay it out.
bool roomFor(HWND control, Room& room) {
    wchar_t cls[32] = {};
    GetClassNameW(control, cls, 32);
    RECT r;
    GetClientRect(control, &r);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    room = {r.right - r.left, r.bottom - r.top, false};
    if (lstrcmpiW(cls, L"Static") == 0) {
        if ((style & SS_TYPEMASK) == SS_ICON) return false;
        room.wraps = (style & SS_TYPEMASK) == SS_LEFT;
        return true;
    }
    if (lstrcmpiW(cls, L"Button") != 0) return false;
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            // The box, then a gap as wide as a blank, then the text.
            room.width -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
            return true;
        case BS_GROUPBOX:
            // The caption sits on the frame between two short runs of it.
            room.width -= 2 * 8;
            return true;
        default:
            // Inside the raised edge and the focus rectangle.
            room.width -= 2 * 4;
            room.height -= 2 * 3;
            return true;
    }
}

void checkDialog(const platform::DialogTemplate& tmpl, const char* name) {
    win32desk::Win32Desktop desktop(GetModuleHandleA(nullptr));
    platform::Platform& p = desktop.platform();
    QuietSink sink;
    const platform::WindowHandle dialog = p.dialogs.createDialog(tmpl, platform::kNoWindow, sink);
    CHECK(dialog.value != 0, std::string(name) + ": the dialog is made from its template");
    if (!dialog.value) return;
    const HWND hwnd = reinterpret_cast<HWND>(dialog.value);
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        Room room;
        if (!roomFor(child, room)) continue;
        wchar_t text[512] = {};
        GetWindowTextW(child, text, 512);
        if (!text[0]) continue;
        HDC dc = GetDC(child);
        const HGDIOBJ before =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT need = {0, 0, room.width, 0};
        UINT flags = DT_CALCRECT | (room.wraps ? DT_WORDBREAK : DT_SINGLELINE);
        if (GetWindowLongW(child, GWL_STYLE) & SS_NOPREFIX && room.wraps) flags |= DT_NOPREFIX;
        DrawTextW(dc, text, -1, &need, flags);
        wchar_t face[64] = {};
        GetTextFaceW(dc, 64, face);
        SelectObject(dc, before);
        ReleaseDC(child, dc);
        const bool fits = need.right <= room.width && need.bottom <= room.height;
        CHECK(fits, std::string(name) + ": \"" + utf8(text) + "\" fits (" + utf8(face) + ": needs " +
                        std::to_string(need.right) + " x " + std::to_string(need.bottom) + ", has " +
                        std::to_string(room.width) + " x " + std::to_string(room.height) + ")");
    }
    p.dialogs.destroyWindow(dialog);
}

}  // namespace

bool layout(int, char**) {
    // As the programs' manifest declares them: on a scaled display the dialogs are drawn at
    // its scale, not stretched.
    SetProcessDPIAware();
    checkDialog(resources::mainDialogTemplate(false), "main window (full)");
    checkDialog(resources::mainDialogTemplate(true), "main window (free)");
    checkDialog(resources::aboutDialogTemplate(false), "About box (full)");
    checkDialog(resources::aboutDialogTemplate(true), "About box (free)");
    checkDialog(resources::spellCheckDialogTemplate(), "check dialog");
    return true;
}

}  // namespace win_checks
