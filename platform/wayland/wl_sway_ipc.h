// sway's IPC socket (SWAYSOCK): commands with their replies, and a second connection that
// delivers subscribed events from the GLib main loop.
#pragma once

#include <glib.h>

#include <cstdint>
#include <functional>
#include <string>

namespace wldesk {

class WlSwayIpc {
public:
    // Event type of a binding that ran (sway's "binding" subscription).
    static constexpr std::uint32_t kBindingEvent = 0x80000005;

    WlSwayIpc() = default;
    ~WlSwayIpc();
    WlSwayIpc(const WlSwayIpc&) = delete;
    WlSwayIpc& operator=(const WlSwayIpc&) = delete;

    // Whether the session names a sway socket that answers.
    bool connect();
    bool connected() const { return m_commands >= 0; }
    // Runs one command line; true when sway reports success for it.
    bool runCommand(const std::string& command);
    // Subscribes to binding events; `handler` gets each event's JSON payload. False when
    // sway refused.
    bool subscribeBindings(std::function<void(const std::string& payload)> handler);

private:
    static gboolean eventsReady(gint fd, GIOCondition condition, gpointer data);
    static int openSocket();
    static bool send(int fd, std::uint32_t type, const std::string& payload);
    // One message; false when the socket closed or spoke something else.
    static bool receive(int fd, std::uint32_t& type, std::string& payload);

    int m_commands = -1;
    int m_events = -1;
    guint m_watch = 0;
    std::function<void(const std::string&)> m_handler;
};

}  // namespace wldesk
