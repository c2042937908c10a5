// Top-level windows, the program's and other clients': titles, the foreground window
// (EWMH active window, or the input focus when no window manager runs), showing and focus.
#pragma once

#include "platform/gtk/x11_core.h"
#include "platform/window_system.h"

namespace gtkdesk {

struct WindowTimings {
    unsigned activateWaitMs = 500;  // how long setForegroundWindow waits for the change
    unsigned pollMs = 2;
};

class X11Windows final : public platform::WindowSystem {
public:
    explicit X11Windows(X11Core& core, WindowTimings timings = {}) : m_core(core), m_timings(timings) {}

    WindowHandle findWindow(const std::string& title) override;
    bool markProgramWindow(WindowHandle window, const std::string& name) override;
    WindowHandle findProgramWindow(const std::string& name) override;
    // Both questions for every client in one round trip: at start it costs no X sync per window.
    WindowHandle findRunningInstance(const std::string& name) override;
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
    unsigned long xidFor(WindowHandle window);
    platform::Point clientOrigin(Node& dialog);
    void requestActivation(unsigned long xid);
    bool isForegroundNow(unsigned long xid);
    bool activateAndWait(unsigned long xid);
    static gboolean activateDeferred(gpointer self);
    std::vector<unsigned long> topLevelClients();

    X11Core& m_core;
    WindowTimings m_timings;
};

}  // namespace gtkdesk
