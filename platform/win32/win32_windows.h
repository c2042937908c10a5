// Top-level windows on Windows: titles, foreground, show states, icons, the system menu.
#pragma once

#include "platform/win32/win32_core.h"
#include "platform/window_system.h"

namespace win32desk {

// SetForegroundWindow, and where Windows refuses it (another process has the foreground),
// again with the foreground thread's input state shared.
bool bringToFront(HWND hwnd);

class Win32Windows final : public platform::WindowSystem {
public:
    explicit Win32Windows(Win32Core& core) : m_core(core) {}

    WindowHandle findWindow(const std::string& title) override;
    bool markProgramWindow(WindowHandle window, const std::string& name) override;
    WindowHandle findProgramWindow(const std::string& name) override;
    WindowHandle getForegroundWindow() override;
    bool setForegroundWindow(WindowHandle window) override;
    bool showWindow(WindowHandle window, platform::ShowCommand command) override;
    bool isWindow(WindowHandle window) override;
    bool setWindowText(WindowHandle window, const std::string& text) override;
    std::string getWindowText(WindowHandle window) override;
    bool setFocus(WindowHandle window) override;
    platform::Rect getWindowRect(WindowHandle window) override;
    platform::Point screenToClient(WindowHandle window, platform::Point screen) override;
    bool setIcon(WindowHandle window, int iconId, bool big) override;
    bool appendSystemMenuItem(WindowHandle window, unsigned commandId, const std::string& text) override;
    bool appendSystemSubmenu(WindowHandle window, const std::string& text,
                             const std::vector<platform::MenuEntry>& entries) override;
    bool checkSystemMenuItem(WindowHandle window, unsigned commandId, bool checked) override;

private:
    // Supplies the dialog records, edit state and module instance; must outlive this object.
    Win32Core& m_core;
};

}  // namespace win32desk
