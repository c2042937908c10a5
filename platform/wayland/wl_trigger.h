// The trigger command (`vorlix --check`): a second start asks the running instance to check
// the window in front, as a hotkey press would, so any compositor's own key binding can
// start a check. The request travels over a socket in XDG_RUNTIME_DIR, mode 0600, and only
// a peer of the same user is heard (SO_PEERCRED).
#pragma once

#include <glib.h>

#include <functional>
#include <string>

namespace wldesk {

// The socket's path for a program in this session; empty without XDG_RUNTIME_DIR.
std::string triggerSocketPath(const std::string& programName);

// Whether the command line asks for a check (--check).
bool wantsTrigger(int argc, char** argv);

// Asks the running instance; 0 when it took the request, else 1 after saying why on
// standard error.
int sendTrigger(const std::string& programName);

class WlTriggerServer {
public:
    WlTriggerServer() = default;
    ~WlTriggerServer();
    WlTriggerServer(const WlTriggerServer&) = delete;
    WlTriggerServer& operator=(const WlTriggerServer&) = delete;

    // Listens from the GLib main loop; `onCheck` runs for every request heard. False when
    // the socket cannot be made (no runtime folder, or another instance listens there).
    bool listen(const std::string& programName, std::function<void()> onCheck);
    // The socket's path while it listens; empty otherwise.
    std::string path() const { return m_fd >= 0 ? m_path : std::string(); }

private:
    static gboolean accepted(gint fd, GIOCondition condition, gpointer data);

    std::string m_path;
    int m_fd = -1;
    guint m_watch = 0;
    std::function<void()> m_onCheck;
};

}  // namespace wldesk
