/*
 * Decodes image bytes into pixbufs kept by icon id. The set holds one reference to each, and get
 * adds another that its caller must release, or returns null for an unknown id.
 */
#include <gio/gio.h>

#include "platform/gtk/gtk_core.h"

namespace gtkdesk {

IconSet::~IconSet() {
    for (auto& [id, pixbuf] : m_icons) g_object_unref(pixbuf);
}

void IconSet::add(int iconId, const unsigned char* png, std::size_t size) {
    GInputStream* stream = g_memory_input_stream_new_from_data(png, static_cast<gssize>(size), nullptr);
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
    g_object_unref(stream);
    // Data that cannot be decoded leaves an earlier icon with this id in place.
    if (!pixbuf) return;
    auto it = m_icons.find(iconId);
    if (it != m_icons.end()) g_object_unref(it->second);
    m_icons[iconId] = pixbuf;
}

GdkPixbuf* IconSet::get(int iconId) const {
    auto it = m_icons.find(iconId);
    return it == m_icons.end() ? nullptr : GDK_PIXBUF(g_object_ref(it->second));
}

}  // namespace gtkdesk
