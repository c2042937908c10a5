#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/gtk/gtk_core.h"

namespace gtkdesk {

IconSet::~IconSet() {
    for (auto& [id, pixbuf] : m_icons) g_object_unref(pixbuf);
}

void IconSet::add(int iconId, const unsigned char* png, std::size_t size) {
    // Named as PNG: a stream's format would be sniffed through the shared MIME database,
    // loaded for that alone at start (about half of the two icons' cost).
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (!loader) return;
    const bool decoded = gdk_pixbuf_loader_write(loader, png, size, nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = decoded && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf) g_object_ref(pixbuf);
    g_object_unref(loader);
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
