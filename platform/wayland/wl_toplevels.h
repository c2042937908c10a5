// Other clients' windows through wlr foreign-toplevel management: their titles, app ids,
// which is active, and activation. Each gets a small number that never comes again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_provider_roles.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace wldesk {

class WlToplevels final : public WlToplevelList {
public:
    struct Entry {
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
    ~WlToplevels() override;
    WlToplevels(const WlToplevels&) = delete;
    WlToplevels& operator=(const WlToplevels&) = delete;

    // Binds the manager and reads the windows there are; false when the compositor has none.
    bool start();
    bool ready() const { return m_manager != nullptr; }

    std::uint64_t active() const override;
    std::vector<Toplevel> toplevels() const override;
    // Asks the compositor to activate the window (and unminimize it); false when it is gone.
    bool activate(std::uint64_t id) override;
    void setChanged(std::function<void()> changed) override { m_changed = std::move(changed); }
    // The compositor closed the window: its handle goes.
    void removedFromListener(Entry& t);
    void changed() const {
        if (m_changed) m_changed();
    }

private:
    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1*);

    WlConnection& m_connection;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    const Entry* entry(std::uint64_t id) const;

    std::map<std::uint64_t, std::unique_ptr<Entry>> m_toplevels;
    std::uint64_t m_next = 1;
    std::function<void()> m_changed;
};

}  // namespace wldesk
