// The hotkey control the main window creates at run time: sized in pixels at 96 dots per
// inch, it grows with the display's scale as the dialog around it does, so its key stays
// readable and it keeps its place between the label and the Change button.
#include <windows.h>

#include <string>

#include "platform/win32/win32_desktop.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "tests/windows/checks/check.h"

namespace win_checks {

namespace {

class QuietSink final : public platform::DialogSink {
public:
    void attachWindow(platform::WindowHandle) override {}
    platform::LResult handleMessage(unsigned, platform::WParam, platform::LParam) override { return 0; }
};

}  // namespace

bool hotkeyControl(int, char**) {
    // As the programs' manifest declares them.
    SetProcessDPIAware();
    win32desk::Win32Desktop desktop(GetModuleHandleA(nullptr));
    platform::Platform& p = desktop.platform();
    QuietSink sink;
    const platform::WindowHandle window =
        p.dialogs.createDialog(resources::mainDialogTemplate(false), platform::kNoWindow, sink);
    if (!window) return false;
    const HWND dialog = reinterpret_cast<HWND>(window.value);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    RECT spot;
    GetWindowRect(GetDlgItem(dialog, IDC_HOTKEY_SPOT), &spot);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&spot), 2);
    const platform::WindowHandle control =
        p.controls.createHotkeyControl(window, {spot.left, spot.top}, 80, 22);
    CHECK(control.value != 0, "the hotkey control is made");
    if (!control.value) return true;
    const HWND hotkey = reinterpret_cast<HWND>(control.value);
    RECT box;
    GetWindowRect(hotkey, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    RECT change;
    GetWindowRect(GetDlgItem(dialog, IDC_CHANGE_HOTKEY), &change);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&change), 2);

    HDC dc = GetDC(hotkey);
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hotkey, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, before);
    ReleaseDC(hotkey, dc);

    const std::string at = " at " + std::to_string(dpi) + " dpi";
    CHECK(box.right - box.left == MulDiv(80, dpi, 96), "the control is 80 pixels wide, scaled" + at);
    CHECK(box.bottom - box.top == MulDiv(22, dpi, 96), "the control is 22 pixels high, scaled" + at);
    CHECK(box.bottom - box.top >= tm.tmHeight + 4,
          "its key's text fits its height (" + std::to_string(tm.tmHeight) + " pixels)" + at);
    CHECK(box.right <= change.left, "it ends before the Change button" + at);
    p.dialogs.destroyWindow(window);
    return true;
}

}  // namespace win_checks
