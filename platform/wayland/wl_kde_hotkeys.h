// The hotkey role on KDE Plasma: one registration at a time in KDE's shortcut service,
// whose presses reach the registering window as WM_HOTKEY.
#pragma once

#include <string>

#include "platform/wayland/wl_kglobalaccel.h"
#include "platform/wayland/wl_service_hotkey.h"

namespace wldesk {

class WlKdeHotkeys final : public WlServiceHotkey {
public:
    // `component` names the program to the service ("vorlix"), `friendlyName` is what
    // KDE's settings show.
    WlKdeHotkeys(gtkdesk::GtkCore& core, std::string component, std::string friendlyName);
    ~WlKdeHotkeys() override;

    // How long a press waits for its release before it is acted on anyway.
    static constexpr unsigned kReleaseWaitMs = 1000;

private:
    platform::HotkeyRegistration bindKeys(unsigned modifiers, int virtualKey) override {
        return outcome(m_service.bind(modifiers, virtualKey));
    }
    void unbindKeys() override { m_service.unbind(); }
    static gboolean releaseWaitOver(gpointer self);

    WlKGlobalAccel m_service;
    guint m_releaseWait = 0;  // a press waits for its release
};

}  // namespace wldesk
