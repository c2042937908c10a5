// A keymap announced by a compositor is taken as it is: keys are found in it, a layout
// without Latin letters gets no group of ours, and text that does not compile keeps the
// keymap held before.
#include "platform/wayland/wl_keymap.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A keymap's text as a compositor would send it, compiled from names.
std::string keymapText(const char* layout, const char* variant) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    std::string out = text ? text : "";
    std::free(text);
    if (keymap) xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return out;
}

TEST(WlKeymap, FindsKeysInTheAnnouncedKeymap) {
    struct Case {
        const char* layout;
        const char* variant;
        std::uint32_t c, v, z;  // xkb keycodes; 0 where the layout has no such key
        std::string names;
    };
    const std::vector<Case> cases = {
        {"us", "", 54, 55, 52, "English (US)"}, {"us", "dvorak", 31, 60, 61, "English (Dvorak)"},
        {"de", "", 54, 55, 29, "German"},       {"ru,us", ",", 54, 55, 52, "Russian, English (US)"},
        {"ru", "", 0, 0, 0, "Russian"},
    };
    for (const Case& c : cases) {
        const std::string text = keymapText(c.layout, c.variant);
        ASSERT_FALSE(text.empty()) << c.layout;
        wldesk::WlKeymap keymap;
        ASSERT_TRUE(keymap.loadText(text)) << c.layout;
        EXPECT_EQ(keymap.layoutNames(), c.names);
        for (const auto& [sym, want] : {std::pair{XKB_KEY_c, c.c}, {XKB_KEY_v, c.v}, {XKB_KEY_z, c.z}}) {
            const auto key = keymap.keyFor(sym);
            EXPECT_EQ(key ? key->keycode : 0u, want) << c.layout << " " << c.variant << " keysym " << sym;
        }
    }
}

TEST(WlKeymap, TextThatDoesNotCompileKeepsTheKeymapHeld) {
    wldesk::WlKeymap keymap;
    EXPECT_FALSE(keymap.loadText("xkb_keymap { nonsense"));
    EXPECT_FALSE(keymap.loaded());
    ASSERT_TRUE(keymap.loadText(keymapText("us", "dvorak")));
    EXPECT_FALSE(keymap.loadText(""));
    ASSERT_TRUE(keymap.keyFor(XKB_KEY_c));
    EXPECT_EQ(keymap.keyFor(XKB_KEY_c)->keycode, 31u);
    // A later keymap replaces it.
    ASSERT_TRUE(keymap.loadText(keymapText("us", "")));
    EXPECT_EQ(keymap.keyFor(XKB_KEY_c)->keycode, 54u);
}

}  // namespace
