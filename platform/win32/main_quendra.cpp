// The Windows Quendra program: the free edition on the Win32 desktop.
#include <windows.h>

#include <memory>

#include "editions/run_quendra.h"
#include "platform/win32/win32_code_page.h"
#include "platform/win32/win32_desktop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32desk::Win32Desktop desktop(instance);
    // aspell.exe beside the program, run there in its console on a file in the system's
    // ANSI code page.
    checker_external::CheckerConfig config = checker_external::CheckerConfig::windows();
    config.fileText = std::make_shared<win32::Win32AnsiCodePage>();
    return editions::runQuendra(desktop.platform(), config);
}
