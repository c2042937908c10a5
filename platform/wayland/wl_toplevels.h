// Other clients' windows through wlr foreign-toplevel management: their titles, app ids,
// which is active, and activation. Each gets a small number that never comes again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/wayland/wl_connection.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace wldesk {

class WlToplevels {
public:
    struct Toplevel {
        std::uint64_t id = 0;
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        std::string title, appId;
        bool activated = false, minimized = false;
        bool complete = false;  // a first `done` arrived
        // Pending state, applied at `done`.
        std::string nextTitle, nextAppId;
        bool nextActivated = false, nextMinimized = false;
        WlToplevels* owner = nullptr;
    };

    explicit WlToplevels(WlConnection& connection) : m_connection(connection) {}
    ~WlToplevels();
    WlToplevels(const WlToplevels&) = delete;
    WlToplevels& operator=(const WlToplevels&) = delete;

    // Binds the manager and reads the windows there are; false when the compositor has none.
    bool start();
    bool ready() const { return m_manager != nullptr; }

    // The window the compositor marks active; nullptr when none is.
    const Toplevel* active() const;
    const Toplevel* find(std::uint64_t id) const;
    const std::map<std::uint64_t, std::unique_ptr<Toplevel>>& all() const { return m_toplevels; }
    // Asks the compositor to activate the window (and unminimize it); false when it is gone.
    bool activate(std::uint64_t id);
    // Whether the window is there and active now.
    bool isActive(std::uint64_t id) const;
    // The compositor closed the window: its handle goes.
    void removedFromListener(Toplevel& t);

private:
    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1*);

    WlConnection& m_connection;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Toplevel>> m_toplevels;
    std::uint64_t m_next = 1;
};

}  // namespace wldesk
