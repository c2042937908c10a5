// The hotkey on KDE Plasma: a global shortcut of the program's own in KDE's shortcut
// service (kglobalaccel, inside kwin), pressed anywhere in the session.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

namespace wldesk {

class WlKGlobalAccel {
public:
    enum class Result { registered, taken, unavailable };

    // `component` names the program to the service ("vorlix"); `friendlyName` is what
    // KDE's settings show ("Vorlix").
    WlKGlobalAccel(std::string component, std::string friendlyName);
    ~WlKGlobalAccel();
    WlKGlobalAccel(const WlKGlobalAccel&) = delete;
    WlKGlobalAccel& operator=(const WlKGlobalAccel&) = delete;

    // Whether the session bus has the service running (it is never started for us).
    static bool offered(GDBusConnection* bus);
    // Binds modifiers (platform::mod bits) + virtual key to the program's one action;
    // `taken` when another action holds it or the key has no Qt name, `unavailable` when
    // the service is missing or refuses the call.
    Result bind(unsigned modifiers, int virtualKey);
    // Frees the combination (the action stays known to KDE's settings, without keys).
    void unbind();
    // Runs on the GUI thread at each press of the bound combination.
    void setPressed(std::function<void()> pressed) { m_pressed = std::move(pressed); }
    // Runs on the GUI thread when the pressed combination is let go.
    void setReleased(std::function<void()> released) { m_released = std::move(released); }
    // Why the last call failed, for the message the user sees; empty when it did not.
    const std::string& lastError() const { return m_error; }

private:
    GVariant* call(const char* method, GVariant* args, const char* replyType);
    GVariant* actionId() const;
    bool subscribe();
    static void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                         GVariant* params, gpointer self);

    std::string m_component;
    std::string m_friendly;
    GDBusConnection* m_bus = nullptr;
    guint m_subscription = 0;
    bool m_registered = false;
    std::function<void()> m_pressed;
    std::function<void()> m_released;
    std::string m_error;
};

}  // namespace wldesk
