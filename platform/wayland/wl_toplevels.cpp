#include "platform/wayland/wl_toplevels.h"

#include <cstring>

#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace wldesk {

namespace {

using Entry = WlToplevels::Entry;

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    static_cast<Entry*>(data)->nextTitle = title ? title : "";
}
void onAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    static_cast<Entry*>(data)->nextAppId = appId ? appId : "";
}
void onOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* state) {
    auto* t = static_cast<Entry*>(data);
    t->nextActivated = t->nextMinimized = false;
    const auto* items = static_cast<const std::uint32_t*>(state->data);
    for (std::size_t i = 0; i < state->size / sizeof(std::uint32_t); ++i) {
        if (items[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) t->nextActivated = true;
        if (items[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED) t->nextMinimized = true;
    }
}
void onDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* t = static_cast<Entry*>(data);
    t->title = t->nextTitle;
    t->appId = t->nextAppId;
    t->activated = t->nextActivated;
    t->minimized = t->nextMinimized;
    t->complete = true;
    t->owner->changed();
}
void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*);
void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener kHandleListener{onTitle, onAppId, onOutputEnter, onOutputLeave,
                                                               onState, onDone,  onClosed,      onParent};

void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* t = static_cast<Entry*>(data);
    t->owner->removedFromListener(*t);
}
}  // namespace

WlToplevels::~WlToplevels() {
    for (auto& [id, t] : m_toplevels) zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
    if (m_manager) zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
}

void WlToplevels::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                             zwlr_foreign_toplevel_handle_v1* handle) {
    auto* self = static_cast<WlToplevels*>(data);
    auto t = std::make_unique<Entry>();
    t->id = self->m_next++;
    t->handle = handle;
    t->owner = self;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, t.get());
    self->m_toplevels[t->id] = std::move(t);
}

void WlToplevels::onFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto* self = static_cast<WlToplevels*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(self->m_manager);
    self->m_manager = nullptr;
}

void WlToplevels::removedFromListener(Entry& t) {
    zwlr_foreign_toplevel_handle_v1_destroy(t.handle);
    m_toplevels.erase(t.id);
    changed();
}

bool WlToplevels::start() {
    m_manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        m_connection.bind(&zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (!m_manager) return false;
    static const zwlr_foreign_toplevel_manager_v1_listener listener{&WlToplevels::onToplevel,
                                                                    &WlToplevels::onFinished};
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
    // The windows there are, then their first state.
    m_connection.roundtrip();
    m_connection.roundtrip();
    return m_manager != nullptr;
}

std::uint64_t WlToplevels::active() const {
    for (const auto& [id, t] : m_toplevels)
        if (t->complete && t->activated) return id;
    return 0;
}

std::vector<WlToplevelList::Toplevel> WlToplevels::toplevels() const {
    std::vector<Toplevel> out;
    for (const auto& [id, t] : m_toplevels)
        if (t->complete) out.push_back({id, t->title, t->appId, 0});
    return out;
}

const Entry* WlToplevels::entry(std::uint64_t id) const {
    const auto it = m_toplevels.find(id);
    return it == m_toplevels.end() ? nullptr : it->second.get();
}

bool WlToplevels::activate(std::uint64_t id) {
    const Entry* t = entry(id);
    wl_seat* seat = m_connection.seat();
    if (!t || !seat) return false;
    if (t->minimized) zwlr_foreign_toplevel_handle_v1_unset_minimized(t->handle);
    zwlr_foreign_toplevel_handle_v1_activate(t->handle, seat);
    return m_connection.flush();
}

}  // namespace wldesk
