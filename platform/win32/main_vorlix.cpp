// The Windows Vorlix program: the full edition on the Win32 desktop.
#include <windows.h>

#include <memory>

#include "checker_dialog/loaded_aspell_library.h"
#include "editions/run_vorlix.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_library_loader.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32desk::Win32Desktop desktop(instance);
    // The clipboard's Unicode text crosses the seam as UTF-8; Aspell sits beside the program
    // (always the prefix), and aspell-15.dll is loaded from there at the first check.
    const checker_dialog::SpellerOptions speller{
        .encoding = "utf-8",
        .prefixOnlyWithData = false,
        .library = std::make_shared<checker_dialog::LoadedAspellLibrary>(
            win32::programFolder(), "aspell-15.dll", '\\', std::make_shared<win32::Win32LibraryLoader>())};
    return editions::runVorlix(desktop.platform(), speller);
}
