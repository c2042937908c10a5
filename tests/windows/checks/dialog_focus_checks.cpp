// The check dialog's focus moves as the dialog manager makes them: the text under check
// keeps its highlighted word when the focus moves into it, while the word field has its
// text selected as any edit field does.
#include <windows.h>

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

DWORD selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return MAKELONG(start, end);
}

}  // namespace

bool dialogFocus(int, char**) {
    win32desk::Win32Desktop desktop(GetModuleHandleA(nullptr));
    platform::Platform& p = desktop.platform();
    QuietSink sink;
    const platform::WindowHandle window =
        p.dialogs.createDialog(resources::spellCheckDialogTemplate(), platform::kNoWindow, sink);
    if (!window) return false;
    const HWND dialog = reinterpret_cast<HWND>(window.value);
    ShowWindow(dialog, SW_SHOWNORMAL);
    const HWND text = GetDlgItem(dialog, IDC_TEXT);
    const HWND word = GetDlgItem(dialog, IDC_WORD);
    SetWindowTextW(text, L"Ths line has misteaks.\r\nAnd a second line.");
    SetWindowTextW(word, L"misteaks");

    SendMessageW(text, EM_SETSEL, 13, 21);
    CHECK(!(SendMessageW(text, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL),
          "the text does not ask the dialog manager to select it whole");
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(text), TRUE);
    CHECK(GetFocus() == text, "the focus moves into the text");
    CHECK(selection(text) == MAKELONG(13, 21), "the text keeps its highlighted word when the focus comes");

    SendMessageW(word, EM_SETSEL, 0, 0);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(word), TRUE);
    CHECK(selection(word) == MAKELONG(0, 8), "the word field has its text selected when the focus comes");
    // Tab from the word field and round to the text, as the user moves.
    SendMessageW(text, EM_SETSEL, 13, 21);
    for (int i = 0; i < 20 && GetFocus() != text; ++i) SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
    CHECK(GetFocus() == text && selection(text) == MAKELONG(13, 21),
          "tabbing into the text keeps its highlight");

    p.dialogs.destroyWindow(window);
    return true;
}

}  // namespace win_checks
