// Global hotkeys on sway: a binding of sway's own (`bindsym --no-warn COMBO nop TAG`) whose
// runs arrive as binding events on the IPC socket. The binding is removed again when the
// hotkey is released or changed.
#pragma once

#include <string>
#include <vector>

#include "platform/gtk/gtk_core.h"
#include "platform/hotkeys.h"
#include "platform/wayland/wl_sway_ipc.h"

namespace wldesk {

using gtkdesk::WindowHandle;

class WlSwayHotkeys final : public platform::Hotkeys {
public:
    WlSwayHotkeys(gtkdesk::GtkCore& core, WlSwayIpc& ipc, std::string programName)
        : m_core(core), m_ipc(ipc), m_programName(std::move(programName)) {}
    ~WlSwayHotkeys() override;
    WlSwayHotkeys(const WlSwayHotkeys&) = delete;
    WlSwayHotkeys& operator=(const WlSwayHotkeys&) = delete;

    // Subscribes to sway's binding events; false when sway does not answer.
    bool start();

    platform::HotkeyRegistration registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) override;
    bool unregisterHotKey(WindowHandle window, int id) override;
    void discardPendingPresses(WindowHandle window) override;

    void windowDestroyed(WindowHandle window);
    // The registration a trigger request stands for: the first one, kNoWindow when none.
    bool firstRegistration(WindowHandle& window, int& id, unsigned& modifiers, int& virtualKey) const;

    // sway's key combination for modifiers (mod:: bits) and a virtual key; empty when the
    // key has no name.
    static std::string comboFor(unsigned modifiers, int virtualKey);

private:
    struct Registration {
        WindowHandle window;
        int id = 0;
        unsigned modifiers = 0;
        int virtualKey = 0;
        std::string combo, tag;
    };
    void bindingRan(const std::string& payload);
    void release(const Registration& r);

    gtkdesk::GtkCore& m_core;
    WlSwayIpc& m_ipc;
    std::string m_programName;
    std::vector<Registration> m_registrations;
};

}  // namespace wldesk
