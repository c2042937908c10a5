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

namespace {

// An accelerator's modifier bits and key, read as GTK writes them; key 0 when unreadable.
// GTK's own parser needs a display for the virtual modifiers; these names need none.
struct Parsed {
    unsigned modifiers = 0;
    guint key = 0;
};

Parsed parse(const std::string& text) {
    static const struct {
        const char* name;
        unsigned bit;
    } kNames[] = {{"control", platform::mod::control},
                  {"ctrl", platform::mod::control},
                  {"primary", platform::mod::control},
                  {"alt", platform::mod::alt},
                  {"mod1", platform::mod::alt},
                  {"shift", platform::mod::shift},
                  {"super", platform::mod::win},
                  {"mod4", platform::mod::win},
                  {"meta", 16},
                  {"hyper", 32}};
    Parsed out;
    std::size_t at = 0;
    while (at < text.size() && text[at] == '<') {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) return {};
        const std::string name = text.substr(at + 1, end - at - 1);
        bool known = false;
        for (const auto& n : kNames)
            if (g_ascii_strcasecmp(n.name, name.c_str()) == 0) out.modifiers |= n.bit, known = true;
        if (!known) return {};
        at = end + 1;
    }
    const guint key = gdk_keyval_from_name(text.substr(at).c_str());
    out.key = key == GDK_KEY_VoidSymbol ? 0 : gdk_keyval_to_lower(key);
    return out;
}

}  // namespace

bool sameAccelerator(const std::string& a, const std::string& b) {
    const Parsed pa = parse(a);
    const Parsed pb = parse(b);
    return pa.key != 0 && pa.key == pb.key && pa.modifiers == pb.modifiers;
}

}  // namespace wldesk
