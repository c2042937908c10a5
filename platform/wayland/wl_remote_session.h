// Keys and clipboard through a remote-desktop session of the compositor (GNOME): one
// interface, so that Mutter's own D-Bus session today and the RemoteDesktop portal with a
// restore token later can each provide both.
#pragma once

#include <functional>
#include <string>

#include "platform/wayland/wl_provider_roles.h"

namespace wldesk {

class WlRemoteSession : public WlKeySink, public WlSelection {
public:
    // Opens and starts the session; false, with lastError() set, when refused or missing.
    virtual bool start() = 0;
    virtual bool started() const = 0;
    // Runs once when the compositor closes the session (or goes away).
    virtual void setClosed(std::function<void()> closed) = 0;
    // What went wrong last, for the user's message; empty when nothing did.
    virtual const std::string& lastError() const = 0;
};

}  // namespace wldesk
