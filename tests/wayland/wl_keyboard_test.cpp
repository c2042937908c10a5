// The Wayland keyboard over a key device that types only in the seat's layout (kwin's fake
// input, Mutter's RemoteDesktop keyboard): a letter the layout has no key for is not sent
// and the press is reported as untyped, until a layout with the letter comes.
#include "platform/wayland/wl_keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string keymapText(const char* layout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", layout, nullptr, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    std::string out = text ? text : "";
    std::free(text);
    if (keymap) xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return out;
}

// Records the keys it is given, as the compositor would receive them.
class RecordingDevice final : public wldesk::WlKeyDevice {
public:
    wldesk::WlKeymap map;
    std::vector<std::pair<std::uint32_t, bool>> sent;

    const wldesk::WlKeymap& keymap() const override { return map; }
    bool key(std::uint32_t keycode, bool down) override {
        sent.emplace_back(keycode, down);
        if (down)
            m_down.insert(keycode);
        else
            m_down.erase(keycode);
        return true;
    }
    bool isDown(std::uint32_t keycode) const override { return m_down.count(keycode) != 0; }
    bool anyDown() const override { return !m_down.empty(); }
    bool sharesModifierState() const override { return true; }

private:
    std::set<std::uint32_t> m_down;
};

// Control+C as the cycle types it: the letter's key from the layout, its scan code with it.
void typeControlC(wldesk::WlKeyboard& keyboard) {
    const auto press = [&](int vk, unsigned flags) {
        keyboard.keybdEvent(static_cast<std::uint8_t>(vk & 0xFF),
                            static_cast<std::uint8_t>(keyboard.mapVirtualKey(vk) & 0xFF), flags);
    };
    press(platform::vk::control, 0);
    const int c = keyboard.vkKeyScan('c');
    press(c, 0);
    press(c, platform::kKeyEventKeyUp);
    press(platform::vk::control, platform::kKeyEventKeyUp);
}

TEST(WlKeyboard, APressWithNoKeyInTheLayoutIsReportedAndSendsNoLetter) {
    struct Case {
        const char* layout;
        bool typed;
    };
    constexpr std::uint32_t kC = 54, kControlL = 37, kControlR = 105;  // xkb keycodes
    for (const Case& c : std::vector<Case>{{"us", true}, {"ru,us", true}, {"de", true}, {"ru", false}}) {
        RecordingDevice device;
        ASSERT_TRUE(device.map.loadText(keymapText(c.layout))) << c.layout;
        wldesk::WlKeyboard keyboard(device);
        typeControlC(keyboard);
        EXPECT_EQ(keyboard.takeUntypedPress(), !c.typed) << c.layout;
        EXPECT_FALSE(keyboard.takeUntypedPress()) << c.layout << ": taking the report clears it";
        // The shared modifier state lets go of both Control keys.
        using Sent = std::vector<std::pair<std::uint32_t, bool>>;
        const Sent want =
            c.typed ? Sent{{kControlL, true}, {kC, true}, {kC, false}, {kControlL, false}, {kControlR, false}}
                    : Sent{{kControlL, true}, {kControlL, false}, {kControlR, false}};
        EXPECT_EQ(device.sent, want) << c.layout;
    }
}

TEST(WlKeyboard, ALayoutWithLettersAnnouncedLaterTypesTheNextPress) {
    RecordingDevice device;
    ASSERT_TRUE(device.map.loadText(keymapText("ru")));
    wldesk::WlKeyboard keyboard(device);
    typeControlC(keyboard);
    EXPECT_TRUE(keyboard.takeUntypedPress());
    ASSERT_TRUE(device.map.loadText(keymapText("us")));
    device.sent.clear();
    typeControlC(keyboard);
    EXPECT_FALSE(keyboard.takeUntypedPress());
    const std::vector<std::pair<std::uint32_t, bool>> want = {
        {37, true}, {54, true}, {54, false}, {37, false}, {105, false}};
    EXPECT_EQ(device.sent, want);
}

}  // namespace
