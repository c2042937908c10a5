// The keyboard layout as xkbcommon describes it, for both Linux backends: which key types a
// keysym in which group and at which level, and a key's virtual key.
//
// Applications match their shortcuts by key, in any group of the layout: Control+C is the
// key that has c in some group, even while a group without Latin letters is active. The
// lookups here find keys the same way.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <optional>

namespace gtkdesk {

class XkbKeyTable {
public:
    // Shares `keymap` (takes a reference of its own); nullptr makes a table without keys.
    explicit XkbKeyTable(xkb_keymap* keymap);
    ~XkbKeyTable();
    XkbKeyTable(const XkbKeyTable&) = delete;
    XkbKeyTable& operator=(const XkbKeyTable&) = delete;

    struct Position {
        xkb_keycode_t keycode = 0;  // the key's code (evdev code + 8)
        xkb_layout_index_t group = 0;
        xkb_level_index_t level = 0;  // 0 plain, 1 Shift, 2 AltGr, 3 Shift+AltGr
    };
    // The key that types `keysym`: in `activeGroup` first, then in the other groups in their
    // order, at the lowest level and code; nullopt when no group of the layout has it.
    std::optional<Position> find(xkb_keysym_t keysym, xkb_layout_index_t activeGroup) const;
    // The virtual key of a key: that of its plain symbol in `group`, else in the first group
    // where it has one (a key of a Cyrillic group is named by its Latin letter); 0 when none.
    int virtualKeyOf(xkb_keycode_t keycode, xkb_layout_index_t group) const;
    // The keysym at a key's level in a group; XKB_KEY_NoSymbol when there is none.
    xkb_keysym_t keysymAt(xkb_keycode_t keycode, xkb_layout_index_t group, xkb_level_index_t level) const;
    xkb_layout_index_t groupCount() const;

private:
    xkb_keymap* m_keymap = nullptr;
};

}  // namespace gtkdesk
