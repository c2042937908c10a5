// The front window and its re-activation on KDE Plasma: kwin's plasma window management,
// the list a task bar reads (restricted: offered only to a program whose desktop entry lists it).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_provider_roles.h"

struct org_kde_plasma_window_management;
struct org_kde_plasma_window;

namespace wldesk {

class WlPlasmaWindows final : public WlToplevelList {
public:
    static constexpr const char* kInterface = "org_kde_plasma_window_management";

    struct Window {
        std::uint32_t id = 0;  // kwin's internal id, 0 is none
        std::string title;
        std::string appId;
        std::uint32_t pid = 0;
        bool active = false;
        bool minimized = false;
        std::int64_t activeSinceUs = 0;  // monotonic time it was last marked active
    };

    WlPlasmaWindows();
    ~WlPlasmaWindows() override;
    WlPlasmaWindows(const WlPlasmaWindows&) = delete;
    WlPlasmaWindows& operator=(const WlPlasmaWindows&) = delete;

    // Binds the global and reads the windows there are; false when kwin does not offer it
    // (to a program without its desktop entry) or it is bound already.
    bool start(WlConnection& connection);
    bool ready() const { return m_manager != nullptr; }
    // The window kwin marks active; 0 when none (or before the first round trip).
    std::uint64_t active() const override;
    // A window by id; nullptr when it is gone.
    const Window* window(std::uint64_t id) const;
    std::vector<Toplevel> toplevels() const override;
    // Asks kwin to activate (and un-minimise) it; false when it is gone or not bound.
    bool activate(std::uint64_t id) override;
    void setChanged(std::function<void()> changed) override { m_changed = std::move(changed); }
    // kwin marks a window active before its client takes the keyboard: a Control+V sent at
    // once was lost (no paste) in most runs on kwin 5.27 with kwrite.
    unsigned activationSettleMs() const override { return kActivationSettleMs; }
    static constexpr unsigned kActivationSettleMs = 100;
    std::int64_t activeSinceUs(std::uint64_t id) const override;
    void release();

private:
    struct Entry;
    static void onWindow(void* data, org_kde_plasma_window_management*, std::uint32_t id);
    void notify() const;

    org_kde_plasma_window_management* m_manager = nullptr;
    std::map<std::uint32_t, std::unique_ptr<Entry>> m_entries;
    std::function<void()> m_changed;
};

}  // namespace wldesk
