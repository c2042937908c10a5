#include "platform/wayland/wl_keymap.h"

#include <cstdlib>
#include <string>

#include "platform/gtk/xkb_key_table.h"

namespace wldesk {

WlKeymap::~WlKeymap() {
    if (m_keymap) xkb_keymap_unref(m_keymap);
    if (m_context) xkb_context_unref(m_context);
}

bool WlKeymap::ensureContext() {
    if (!m_context) m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    return m_context != nullptr;
}

bool WlKeymap::take(xkb_keymap* keymap) {
    if (!keymap) return false;
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) {
        xkb_keymap_unref(keymap);
        return false;
    }
    if (m_keymap) xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_text = text;
    std::free(text);
    return true;
}

bool WlKeymap::loadDefault() {
    if (!ensureContext()) return false;
    // Empty names take xkbcommon's defaults, which read the XKB_DEFAULT_* variables.
    const xkb_rule_names names{};
    xkb_keymap* keymap = xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    const gtkdesk::XkbKeyTable table(keymap);
    const auto plain = [&table](xkb_keysym_t sym) {
        const auto at = table.find(sym, 0);
        return at && at->level <= 1;  // as keyFor() takes it
    };
    if (!plain(XKB_KEY_c) || !plain(XKB_KEY_v)) {
        // A layout without Latin letters in any group (Russian alone) has no key for the copy
        // and paste keys: a US group after the user's own gives them one, and applications
        // match Control+C by that key whatever group is active.
        const char* layout = std::getenv("XKB_DEFAULT_LAYOUT");
        const char* variant = std::getenv("XKB_DEFAULT_VARIANT");
        const std::string layouts = std::string(layout && *layout ? layout : "us") + ",us";
        const std::string variants = std::string(variant ? variant : "") + ",";
        xkb_rule_names withLatin{};
        withLatin.layout = layouts.c_str();
        withLatin.variant = variants.c_str();
        if (xkb_keymap* latin =
                xkb_keymap_new_from_names(m_context, &withLatin, XKB_KEYMAP_COMPILE_NO_FLAGS)) {
            xkb_keymap_unref(keymap);
            keymap = latin;
        }
    }
    return take(keymap);
}

bool WlKeymap::loadText(const std::string& text) {
    if (!ensureContext()) return false;
    return take(xkb_keymap_new_from_string(m_context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                           XKB_KEYMAP_COMPILE_NO_FLAGS));
}

std::string WlKeymap::layoutNames() const {
    std::string names;
    const xkb_layout_index_t groups = m_keymap ? xkb_keymap_num_layouts(m_keymap) : 0;
    for (xkb_layout_index_t g = 0; g < groups; ++g) {
        const char* name = xkb_keymap_layout_get_name(m_keymap, g);
        names += (g ? ", " : "") + std::string(name ? name : "?");
    }
    return names;
}

std::optional<WlKeymap::Key> WlKeymap::keyFor(xkb_keysym_t keysym) const {
    // Any group of the layout, the first (the one the virtual keyboard keeps active) first:
    // applications match Control+C by key, also while a group without Latin letters is active.
    const auto at = gtkdesk::XkbKeyTable(m_keymap).find(keysym, 0);
    if (!at || at->level > 1) return std::nullopt;
    return Key{at->keycode, at->level == 1};
}

std::uint32_t WlKeymap::modifierBit(const char* name) const {
    if (!m_keymap) return 0;
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(m_keymap, name);
    return index == XKB_MOD_INVALID ? 0 : (1u << index);
}

}  // namespace wldesk
