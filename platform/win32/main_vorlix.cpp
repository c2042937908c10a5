// The Windows Vorlix program: the full edition on the Win32 desktop.
#include <windows.h>

#include "editions/run_vorlix.h"
#include "platform/win32/win32_desktop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32desk::Win32Desktop desktop(instance);
    // Text crosses the seam as UTF-8, so Aspell checks UTF-8; its data sits in the program
    // folder, which is always the prefix.
    const checker_dialog::SpellerOptions speller{.encoding = "utf-8", .prefixOnlyWithData = false};
    return editions::runVorlix(desktop.platform(), speller);
}
