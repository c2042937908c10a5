// Keys and clipboard through a remote-desktop session of the compositor (GNOME): one
// interface, so that Mutter's own D-Bus session today and the RemoteDesktop portal with a
// restore token later can each provide both.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wldesk {

class WlRemoteSession {
public:
    virtual ~WlRemoteSession() = default;
    // Opens and starts the session; false, with lastError() set, when refused or missing.
    virtual bool start() = 0;
    virtual bool started() const = 0;
    // One key-down or key-up by evdev code, through the compositor's keymap; false when
    // the session is not running or refused the event.
    virtual bool key(std::uint32_t evdevCode, bool down) = 0;
    // The selection's formats (MIME types) now; empty when nothing is offered.
    virtual std::vector<std::string> offeredTypes() const = 0;
    // The current selection's data in one MIME type; nothing when it cannot be read in time.
    virtual std::optional<std::string> read(const std::string& mimeType, unsigned timeoutMs) = 0;
    // Makes the session the selection's owner with `text`, served in the text types until
    // another client takes the selection; false when refused.
    virtual bool offer(const std::string& text) = 0;
    // Runs when another client (not this session) takes the selection, with its types.
    virtual void setOwnerChanged(std::function<void()> changed) = 0;
    // Runs once when the compositor closes the session (or goes away).
    virtual void setClosed(std::function<void()> closed) = 0;
    // What went wrong last, for the user's message; empty when nothing did.
    virtual const std::string& lastError() const = 0;
};

}  // namespace wldesk
