// What each compositor's providers give the Wayland roles, whichever protocol or bus
// service is behind them: keys by evdev code, the toplevel windows with the active one,
// and the clipboard's selection. The roles (keyboard, windows, clipboard) are written once
// against these; each compositor family brings its providers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wldesk {

// Key injection: kwin fake input, Mutter's RemoteDesktop keyboard, a virtual keyboard.
class WlKeySink {
public:
    virtual ~WlKeySink() = default;
    // One key-down or key-up by evdev code, applied through the compositor's keymap and
    // modifier state; false when the provider is gone or refused the event.
    virtual bool key(std::uint32_t evdevCode, bool down) = 0;
};

// Other clients' toplevel windows: plasma window management, wlr foreign-toplevel, a
// GNOME Shell extension.
class WlToplevelList {
public:
    struct Toplevel {
        std::uint64_t id = 0;  // the provider's own, never 0
        std::string title;
        std::string appId;
        std::uint32_t pid = 0;  // 0 when the provider does not tell
    };
    virtual ~WlToplevelList() = default;
    // The active toplevel's id; 0 when none or not known.
    virtual std::uint64_t active() const = 0;
    // Whether the toplevel is there and active now.
    bool isActive(std::uint64_t id) const { return id != 0 && active() == id; }
    // One toplevel by id; nothing when it is gone.
    std::optional<Toplevel> find(std::uint64_t id) const {
        for (const Toplevel& t : toplevels())
            if (t.id == id) return t;
        return std::nullopt;
    }
    // Asks the compositor to activate it (restoring it when minimised); false when it is
    // gone or the provider cannot.
    virtual bool activate(std::uint64_t id) = 0;
    // Every toplevel whose first state has arrived.
    virtual std::vector<Toplevel> toplevels() const = 0;
    // Runs after any toplevel appeared, changed or went away.
    virtual void setChanged(std::function<void()> changed) = 0;
    // How long keys must wait after the compositor reports an activation before they reach
    // the window; 0 where they reach it at once.
    virtual unsigned activationSettleMs() const { return 0; }
    // When (g_get_monotonic_time) the toplevel was last reported active; 0 when it is not
    // active or the provider does not tell.
    virtual std::int64_t activeSinceUs(std::uint64_t) const { return 0; }
};

// The clipboard's selection: wlr data-control, Mutter's RemoteDesktop clipboard.
class WlSelection {
public:
    virtual ~WlSelection() = default;
    // The current selection's MIME types; empty when nothing is offered.
    virtual std::vector<std::string> offeredTypes() const = 0;
    // The selection's data in one type; nothing when it cannot be read within `timeoutMs`.
    virtual std::optional<std::string> read(const std::string& mimeType, unsigned timeoutMs) = 0;
    // Takes the selection with `text`, served in the text types until another client takes
    // it; false when refused.
    virtual bool offer(const std::string& text) = 0;
    // Runs when another client takes the selection (not at the provider's own offers).
    virtual void setOwnerChanged(std::function<void()> changed) = 0;
};

}  // namespace wldesk
