/*
 * Keeps a live list of the windows kwin announces and lets the program find the active one or
 * bring another forward. start() binds the manager; onWindow() then makes an Entry with its own
 * listener for each announced window, and that listener's events fill in the Entry, report changes
 * through notify() and remove it once unmapped. active() and toplevels() read this map and skip
 * windows whose first state is still incomplete.
 */
#include "platform/wayland/wl_plasma_windows.h"

#include <glib.h>
#include <wayland-client.h>

#include <algorithm>

#include "plasma-window-management-client-protocol.h"

namespace wldesk {

// Serves as the user data of its proxy's listener, so its address must not change while the proxy
// lives; the map therefore holds it by pointer.
struct WlPlasmaWindows::Entry {
    WlPlasmaWindows* owner = nullptr;
    org_kde_plasma_window* proxy = nullptr;
    Window info;
    bool complete = false;  // its initial state has arrived
};

namespace {

// Version 13 announces windows by uuid as well; the id the older events carry is all the
// program needs, so it binds below that and handles one announcement per window.
constexpr std::uint32_t kBoundVersion = 12;

constexpr std::uint32_t kActive = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
constexpr std::uint32_t kMinimized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;

// Fills the slots of events the program has no use for: libwayland aborts when an event arrives
// for a null slot.
template <typename... A>
void ignore(void*, org_kde_plasma_window*, A...) {}

}  // namespace

WlPlasmaWindows::WlPlasmaWindows() = default;

WlPlasmaWindows::~WlPlasmaWindows() {
    release();
}

bool WlPlasmaWindows::start(WlConnection& connection) {
    if (m_manager) return false;
    // Static because libwayland keeps the pointer and does not copy the table.
    static const org_kde_plasma_window_management_listener listener = {
        .show_desktop_changed = [](void*, org_kde_plasma_window_management*, std::uint32_t) {},
        .window = &WlPlasmaWindows::onWindow,
        .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
        .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
        .window_with_uuid = [](void*, org_kde_plasma_window_management*, std::uint32_t, const char*) {},
    };
    m_manager = static_cast<org_kde_plasma_window_management*>(
        connection.bind(&org_kde_plasma_window_management_interface, kBoundVersion));
    if (!m_manager) return false;
    org_kde_plasma_window_management_add_listener(m_manager, &listener, this);
    // The windows there are, then their first state.
    connection.roundtrip();
    // The first round trip runs onWindow(), which only then asks for the window objects; their
    // events can arrive no earlier than the second.
    connection.roundtrip();
    return true;
}

void WlPlasmaWindows::onWindow(void* data, org_kde_plasma_window_management* manager, std::uint32_t id) {
    auto* self = static_cast<WlPlasmaWindows*>(data);
    static const org_kde_plasma_window_listener listener = {
        .title_changed =
            [](void* d, org_kde_plasma_window*, const char* title) {
                auto* e = static_cast<Entry*>(d);
                e->info.title = title ? title : "";
                e->owner->notify();
            },
        .app_id_changed = [](void* d, org_kde_plasma_window*,
                             const char* appId) { static_cast<Entry*>(d)->info.appId = appId ? appId : ""; },
        .state_changed =
            [](void* d, org_kde_plasma_window*, std::uint32_t flags) {
                auto* e = static_cast<Entry*>(d);
                const bool active = (flags & kActive) != 0;
                // Stamped only on the change from inactive to active: if events at 5 s and 6 s
                // both carry the active bit, the time stays at 5 s.
                if (active && !e->info.active) e->info.activeSinceUs = g_get_monotonic_time();
                e->info.active = active;
                e->info.minimized = (flags & kMinimized) != 0;
                e->owner->notify();
            },
        .virtual_desktop_changed = ignore<std::int32_t>,
        .themed_icon_name_changed = ignore<const char*>,
        .unmapped =
            [](void* d, org_kde_plasma_window*) {
                auto* e = static_cast<Entry*>(d);
                // Erasing the entry frees `e`, so the owner is fetched first for the notice that
                // follows.
                WlPlasmaWindows* owner = e->owner;
                org_kde_plasma_window_destroy(e->proxy);
                owner->m_entries.erase(e->info.id);
                owner->notify();
            },
        .initial_state =
            [](void* d, org_kde_plasma_window*) {
                auto* e = static_cast<Entry*>(d);
                // From here on active() and toplevels() count the window.
                e->complete = true;
                e->owner->notify();
            },
        .parent_window = ignore<org_kde_plasma_window*>,
        .geometry = ignore<std::int32_t, std::int32_t, std::uint32_t, std::uint32_t>,
        .icon_changed = [](void*, org_kde_plasma_window*) {},
        .pid_changed = [](void* d, org_kde_plasma_window*,
                          std::uint32_t pid) { static_cast<Entry*>(d)->info.pid = pid; },
        .virtual_desktop_entered = ignore<const char*>,
        .virtual_desktop_left = ignore<const char*>,
        .application_menu = ignore<const char*, const char*>,
        .activity_entered = ignore<const char*>,
        .activity_left = ignore<const char*>,
        .resource_name_changed = ignore<const char*>,
    };
    auto entry = std::make_unique<Entry>();
    entry->owner = self;
    entry->info.id = id;
    entry->proxy = org_kde_plasma_window_management_get_window(manager, id);
    if (!entry->proxy) return;
    // The listener gets the bare pointer; moving the unique_ptr into the map below leaves the
    // Entry where it is.
    org_kde_plasma_window_add_listener(entry->proxy, &listener, entry.get());
    self->m_entries[id] = std::move(entry);
}

void WlPlasmaWindows::notify() const {
    if (m_changed) m_changed();
}

std::uint64_t WlPlasmaWindows::active() const {
    // The map is ordered by id, so the lowest id would win if two windows were marked active at
    // once.
    for (const auto& [id, e] : m_entries)
        if (e->complete && e->info.active) return id;
    return 0;
}

std::int64_t WlPlasmaWindows::activeSinceUs(std::uint64_t id) const {
    const Window* w = window(id);
    return w && w->active ? w->activeSinceUs : 0;
}

// The pointer leads into the entry and is good only until the window is unmapped or release()
// runs, so it should not be kept across event dispatch. Windows still waiting for their first
// state are found too.
const WlPlasmaWindows::Window* WlPlasmaWindows::window(std::uint64_t id) const {
    const auto it = m_entries.find(static_cast<std::uint32_t>(id));
    return it == m_entries.end() ? nullptr : &it->second->info;
}

std::vector<WlToplevelList::Toplevel> WlPlasmaWindows::toplevels() const {
    std::vector<Toplevel> out;
    for (const auto& [id, e] : m_entries)
        if (e->complete) out.push_back({id, e->info.title, e->info.appId, e->info.pid});
    return out;
}

// True means that the request was issued, not that kwin has followed it; the result shows later,
// when a state event updates the entry.
bool WlPlasmaWindows::activate(std::uint64_t id) {
    const auto it = m_entries.find(static_cast<std::uint32_t>(id));
    if (!m_manager || it == m_entries.end()) return false;
    // Clearing "minimized" in the same request restores a minimised window as it comes forward.
    org_kde_plasma_window_set_state(it->second->proxy, kActive | kMinimized, kActive);
    return true;
}

// Destroys the window proxies before the manager they came from, and runs no change callback. With
// m_manager null again, start() can bind anew, and a second release(), such as the destructor's,
// finds nothing to do.
void WlPlasmaWindows::release() {
    for (auto& [id, e] : m_entries) org_kde_plasma_window_destroy(e->proxy);
    m_entries.clear();
    if (m_manager) org_kde_plasma_window_management_destroy(m_manager);
    m_manager = nullptr;
}

}  // namespace wldesk
