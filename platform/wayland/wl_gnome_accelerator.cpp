#include "platform/wayland/wl_gnome_accelerator.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gtk/vk_keysym.h"
#include "platform/types.h"

namespace wldesk {

std::string gnomeAccelerator(unsigned modifiers, int virtualKey) {
    const unsigned long keysym = gtkdesk::keysymForVirtualKey(virtualKey & 0xFF);
    const gchar* name = keysym ? gdk_keyval_name(static_cast<guint>(keysym)) : nullptr;
    if (!name) return {};
    std::string out;
    if (modifiers & platform::mod::control) out += "<Control>";
    if (modifiers & platform::mod::alt) out += "<Alt>";
    if (modifiers & platform::mod::shift) out += "<Shift>";
    if (modifiers & platform::mod::win) out += "<Super>";
    return out + name;
}

std::vector<std::string> withBindingPath(std::vector<std::string> paths, const std::string& path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    return paths;
}

std::vector<std::string> withoutBindingPath(std::vector<std::string> paths, const std::string& path) {
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    return paths;
}

bool sameAccelerator(const std::string& a, const std::string& b) {
    guint keyA = 0, keyB = 0;
    GdkModifierType modsA{}, modsB{};
    gtk_accelerator_parse(a.c_str(), &keyA, &modsA);
    gtk_accelerator_parse(b.c_str(), &keyB, &modsB);
    if (keyA == 0 || keyB == 0) return false;
    return gdk_keyval_to_lower(keyA) == gdk_keyval_to_lower(keyB) && modsA == modsB;
}

}  // namespace wldesk
