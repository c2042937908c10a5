#include "platform/gtk/x11_key_table.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace gtkdesk {

X11KeyTable::~X11KeyTable() {
    m_table.reset();
    if (m_context) xkb_context_unref(m_context);
}

const XkbKeyTable& X11KeyTable::table() {
    if (m_table) return *m_table;
    xkb_keymap* keymap = nullptr;
    xcb_connection_t* connection = XGetXCBConnection(m_display);
    if (!m_context) m_context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    if (m_context && connection &&
        xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                    nullptr)) {
        const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
        if (device >= 0)
            keymap =
                xkb_x11_keymap_new_from_device(m_context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    m_table = std::make_unique<XkbKeyTable>(keymap);
    if (keymap) xkb_keymap_unref(keymap);
    return *m_table;
}

unsigned X11KeyTable::activeGroup() {
    XkbStateRec state{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success) return 0;
    return state.group;
}

}  // namespace gtkdesk
