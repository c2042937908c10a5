// The hotkey role on KDE Plasma: one registration at a time in KDE's shortcut service,
// whose presses reach the registering window as WM_HOTKEY.
#pragma once

#include <functional>

#include "platform/hotkeys.h"
#include "platform/wayland/wl_kglobalaccel.h"

namespace wldesk {

class WlKdeHotkeys final : public platform::Hotkeys {
public:
    // `deliver` hands a desktop-reported message to a window (the desktop's dispatcher).
    using Deliver = std::function<void(platform::WindowHandle, unsigned message, int id)>;
    WlKdeHotkeys(std::string component, std::string friendlyName, Deliver deliver);
    ~WlKdeHotkeys() override;

    platform::HotkeyRegistration registerHotKey(platform::WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) override;
    bool unregisterHotKey(platform::WindowHandle window, int id) override;
    // Why the service failed, for the message of an unavailable hotkey; empty when it did not.
    const std::string& lastError() const { return m_service.lastError(); }
    void windowDestroyed(platform::WindowHandle window);

private:
    WlKGlobalAccel m_service;
    Deliver m_deliver;
    platform::WindowHandle m_window;
    int m_id = 0;
    bool m_active = false;
};

}  // namespace wldesk
