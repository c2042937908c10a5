#include "platform/wayland/wl_kde_fake_input.h"

#include <wayland-client.h>

#include <algorithm>

#include "fake-input-client-protocol.h"

namespace wldesk {

WlKdeFakeInput::~WlKdeFakeInput() {
    release();
}

bool WlKdeFakeInput::bind(wl_registry* registry, std::uint32_t name, std::uint32_t version,
                          const char* application) {
    if (m_input || version < kKeysSince) return false;
    const std::uint32_t use = std::min<std::uint32_t>(version, org_kde_kwin_fake_input_interface.version);
    m_input = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, use));
    if (!m_input) return false;
    // kwin drops every event of a client that has not said who it is.
    org_kde_kwin_fake_input_authenticate(m_input, application,
                                         "types Control+C and Control+V to check spelling");
    return true;
}

bool WlKdeFakeInput::key(std::uint32_t evdevCode, bool down) {
    if (!m_input) return false;
    org_kde_kwin_fake_input_keyboard_key(m_input, evdevCode, down ? 1 : 0);
    return true;
}

void WlKdeFakeInput::release() {
    if (m_input) org_kde_kwin_fake_input_destroy(m_input);
    m_input = nullptr;
}

}  // namespace wldesk
