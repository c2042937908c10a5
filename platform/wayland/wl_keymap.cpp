#include "platform/wayland/wl_keymap.h"

#include <cstdlib>

namespace wldesk {

WlKeymap::~WlKeymap() {
    if (m_keymap) xkb_keymap_unref(m_keymap);
    if (m_context) xkb_context_unref(m_context);
}

bool WlKeymap::loadDefault() {
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!m_context) return false;
    // Empty names take xkbcommon's defaults, which read the XKB_DEFAULT_* variables.
    const xkb_rule_names names{};
    m_keymap = xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!m_keymap) return false;
    char* text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) return false;
    m_text = text;
    std::free(text);
    return true;
}

std::optional<WlKeymap::Key> WlKeymap::keyFor(xkb_keysym_t keysym) const {
    if (!m_keymap || keysym == XKB_KEY_NoSymbol) return std::nullopt;
    std::optional<Key> shifted;
    const xkb_keycode_t last = xkb_keymap_max_keycode(m_keymap);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(m_keymap); code <= last; ++code) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(m_keymap, code, 0);
        for (xkb_level_index_t level = 0; level < levels && level < 2; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int n = xkb_keymap_key_get_syms_by_level(m_keymap, code, 0, level, &syms);
            for (int i = 0; i < n; ++i) {
                if (syms[i] != keysym) continue;
                if (level == 0) return Key{code, false};
                if (!shifted) shifted = Key{code, true};
            }
        }
    }
    return shifted;
}

std::uint32_t WlKeymap::modifierBit(const char* name) const {
    if (!m_keymap) return 0;
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(m_keymap, name);
    return index == XKB_MOD_INVALID ? 0 : (1u << index);
}

}  // namespace wldesk
