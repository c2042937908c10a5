/*
 * Searches an xkb keymap both ways, from a keysym to a key's position and from a key to its
 * virtual key. The table holds its own reference to the keymap until it is destroyed. Without a
 * keymap there are 0 groups and the lookups find nothing.
 */
#include "platform/gtk/xkb_key_table.h"

#include "platform/gtk/vk_keysym.h"

namespace gtkdesk {

XkbKeyTable::XkbKeyTable(xkb_keymap* keymap) : m_keymap(keymap ? xkb_keymap_ref(keymap) : nullptr) {}

XkbKeyTable::~XkbKeyTable() {
    if (m_keymap) xkb_keymap_unref(m_keymap);
}

xkb_layout_index_t XkbKeyTable::groupCount() const {
    return m_keymap ? xkb_keymap_num_layouts(m_keymap) : 0;
}

xkb_keysym_t XkbKeyTable::keysymAt(xkb_keycode_t keycode, xkb_layout_index_t group,
                                   xkb_level_index_t level) const {
    if (!m_keymap) return XKB_KEY_NoSymbol;
    const xkb_keysym_t* syms = nullptr;
    const int n = xkb_keymap_key_get_syms_by_level(m_keymap, keycode, group, level, &syms);
    // A level may hold several keysyms; only the first is used.
    return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

std::optional<XkbKeyTable::Position> XkbKeyTable::find(xkb_keysym_t keysym,
                                                       xkb_layout_index_t activeGroup) const {
    const xkb_layout_index_t groups = groupCount();
    if (!groups || keysym == XKB_KEY_NoSymbol) return std::nullopt;
    // An active group outside the layout is replaced by the first, which keeps the order below
    // within range.
    if (activeGroup >= groups) activeGroup = 0;
    const xkb_keycode_t min = xkb_keymap_min_keycode(m_keymap), max = xkb_keymap_max_keycode(m_keymap);
    for (xkb_layout_index_t i = 0; i < groups; ++i) {
        // Visits the active group first and the others in order: with 3 groups and group 1 active,
        // i = 0, 1, 2 gives 1, 0, 2.
        const xkb_layout_index_t group = i == 0 ? activeGroup : (i <= activeGroup ? i - 1 : i);
        for (xkb_level_index_t level = 0; level < 4; ++level)
            for (xkb_keycode_t code = min; code <= max; ++code) {
                // A key with fewer groups than the layout repeats its first.
                if (group >= xkb_keymap_num_layouts_for_key(m_keymap, code)) continue;
                if (level >= xkb_keymap_num_levels_for_key(m_keymap, code, group)) continue;
                if (keysymAt(code, group, level) == keysym) return Position{code, group, level};
            }
    }
    return std::nullopt;
}

int XkbKeyTable::virtualKeyOf(xkb_keycode_t keycode, xkb_layout_index_t group) const {
    if (const int vk = virtualKeyForKeysym(keysymAt(keycode, group, 0))) return vk;
    for (xkb_layout_index_t g = 0; g < groupCount(); ++g)
        if (const int vk = virtualKeyForKeysym(keysymAt(keycode, g, 0))) return vk;
    return 0;
}

}  // namespace gtkdesk
