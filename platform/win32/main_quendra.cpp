// The Windows Quendra program: the free edition on the Win32 desktop.
#include <windows.h>

#include "editions/run_quendra.h"
#include "platform/win32/win32_desktop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32desk::Win32Desktop desktop(instance);
    // aspell.exe in the program folder, run there.
    return editions::runQuendra(desktop.platform(), checker_external::CheckerConfig::windows());
}
