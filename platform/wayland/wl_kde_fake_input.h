// Key events through kwin's fake input, the only key injection KDE Plasma offers a client.
// kwin announces the global only to a program whose desktop entry lists it.
#pragma once

#include <cstdint>

#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_provider_roles.h"

struct org_kde_kwin_fake_input;

namespace wldesk {

class WlKdeFakeInput final : public WlKeySink {
public:
    static constexpr const char* kInterface = "org_kde_kwin_fake_input";
    // keyboard_key came with version 4; older kwins can only move the pointer.
    static constexpr std::uint32_t kKeysSince = 4;

    WlKdeFakeInput() = default;
    ~WlKdeFakeInput() override;
    WlKdeFakeInput(const WlKdeFakeInput&) = delete;
    WlKdeFakeInput& operator=(const WlKdeFakeInput&) = delete;

    // Binds the global and asks kwin for its use; false when kwin does not offer it (to a
    // program without its desktop entry) or it cannot send keys.
    bool start(WlConnection& connection, const char* application);
    bool ready() const { return m_input != nullptr; }
    // One key-down or key-up by evdev code; kwin applies its own keymap and modifier state.
    // False when not bound.
    bool key(std::uint32_t evdevCode, bool down) override;
    // The global went away (the compositor withdrew it).
    void release();

private:
    WlConnection* m_connection = nullptr;
    org_kde_kwin_fake_input* m_input = nullptr;
};

}  // namespace wldesk
