/*
 * Binds kwin's fake input global, introduces the program to kwin and then sends key events through
 * it. Once start() has succeeded, m_connection is set wherever m_input is, which is why key()
 * tests only m_input.
 */
#include "platform/wayland/wl_kde_fake_input.h"

#include <wayland-client.h>

#include "fake-input-client-protocol.h"

namespace wldesk {

WlKdeFakeInput::~WlKdeFakeInput() {
    release();
}

bool WlKdeFakeInput::start(WlConnection& connection, const char* application) {
    if (m_input) return false;
    m_input = static_cast<org_kde_kwin_fake_input*>(
        connection.bind(&org_kde_kwin_fake_input_interface, org_kde_kwin_fake_input_interface.version));
    if (!m_input) return false;
    // The proxy carries the version actually bound; at 3, for example, keyboard_key does not exist
    // yet, so the binding is given up again.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_input)) < kKeysSince) {
        release();
        return false;
    }
    m_connection = &connection;
    // kwin drops every event of a client that has not said who it is.
    org_kde_kwin_fake_input_authenticate(m_input, application,
                                         "types Control+C and Control+V to check spelling");
    return connection.flush();
}

bool WlKdeFakeInput::key(std::uint32_t evdevCode, bool down) {
    if (!m_input) return false;
    org_kde_kwin_fake_input_keyboard_key(m_input, evdevCode, down ? 1 : 0);
    return m_connection->flush();
}

// Clearing the pointer makes a second call do nothing and lets start() bind anew.
void WlKdeFakeInput::release() {
    if (m_input) org_kde_kwin_fake_input_destroy(m_input);
    m_input = nullptr;
}

}  // namespace wldesk
