// The key table finds a letter's key in any group of a layout, the active group first.
#include "platform/gtk/xkb_key_table.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>
#include <vector>

namespace {

// The caller owns the returned keymap and must unref it; it is null when the layout does not
// compile. An empty variant picks the layout's basic one.
xkb_keymap* keymapFor(xkb_context* context, const char* layout, const char* variant) {
    const xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
    return xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

TEST(XkbKeyTable, FindsALettersKeyInAnyGroupActiveGroupFirst) {
    struct Case {
        const char* layout;
        const char* variant;
        xkb_layout_index_t active;
        xkb_keysym_t keysym;
        std::optional<gtkdesk::XkbKeyTable::Position> want;
        int virtualKey;  // of the key found
    };
    // Positions are keycode, group, level, with evdev keycodes: the kernel's key code plus 8, so
    // the C key, 46, is 54. Shift is level 1, hence XKB_KEY_C at {54, 0, 1}. German z sits at 29,
    // where US has y. For "us,ru" with group 1 active, Latin c is absent there and is found in
    // group 0.
    const std::vector<Case> cases = {
        {"us", "", 0, XKB_KEY_c, gtkdesk::XkbKeyTable::Position{54, 0, 0}, 'C'},
        {"us", "", 0, XKB_KEY_C, gtkdesk::XkbKeyTable::Position{54, 0, 1}, 'C'},
        {"de", "", 0, XKB_KEY_z, gtkdesk::XkbKeyTable::Position{29, 0, 0}, 'Z'},
        {"fr", "", 0, XKB_KEY_z, gtkdesk::XkbKeyTable::Position{25, 0, 0}, 'Z'},
        {"us", "dvorak", 0, XKB_KEY_c, gtkdesk::XkbKeyTable::Position{31, 0, 0}, 'C'},
        // The Cyrillic group active: the Latin letter is on its key in the other group.
        {"us,ru", "", 1, XKB_KEY_c, gtkdesk::XkbKeyTable::Position{54, 0, 0}, 'C'},
        {"ru,us", "", 0, XKB_KEY_v, gtkdesk::XkbKeyTable::Position{55, 1, 0}, 'V'},
        {"us,ru", "", 1, XKB_KEY_Cyrillic_es, gtkdesk::XkbKeyTable::Position{54, 1, 0}, 'C'},
        {"ru", "", 0, XKB_KEY_z, std::nullopt, 0},
    };
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    ASSERT_TRUE(context);
    for (const Case& c : cases) {
        xkb_keymap* keymap = keymapFor(context, c.layout, c.variant);
        ASSERT_TRUE(keymap) << c.layout;
        const gtkdesk::XkbKeyTable table(keymap);
        // The table is queried after this reference is dropped, so it must not depend on the
        // caller keeping the keymap alive.
        xkb_keymap_unref(keymap);
        const auto found = table.find(c.keysym, c.active);
        ASSERT_EQ(found.has_value(), c.want.has_value()) << c.layout << " " << c.keysym;
        // The assertion above made both sides agree, so an empty result here was expected and
        // there is no position to compare.
        if (!found) continue;
        EXPECT_EQ(found->keycode, c.want->keycode) << c.layout << " " << c.keysym;
        EXPECT_EQ(found->group, c.want->group) << c.layout << " " << c.keysym;
        EXPECT_EQ(found->level, c.want->level) << c.layout << " " << c.keysym;
        // Cyrillic es in group 1 must still give 'C', the Latin letter on the same key in group 0.
        EXPECT_EQ(table.virtualKeyOf(found->keycode, found->group), c.virtualKey) << c.layout;
    }
    xkb_context_unref(context);
}

TEST(XkbKeyTable, ATableWithoutAKeymapFindsNothing) {
    const gtkdesk::XkbKeyTable table(nullptr);
    EXPECT_FALSE(table.find(XKB_KEY_c, 0));
    EXPECT_EQ(table.groupCount(), 0u);
}

}  // namespace
