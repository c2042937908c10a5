// The user's keyboard layout through xkbcommon: which key and level types a keysym, the
// modifier bits, and the keymap text a virtual keyboard announces.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>
#include <string>

namespace wldesk {

class WlKeymap {
public:
    struct Key {
        std::uint32_t keycode = 0;  // xkb keycode (evdev code + 8)
        bool shift = false;         // typed on the shifted level
    };

    WlKeymap() = default;
    ~WlKeymap();
    WlKeymap(const WlKeymap&) = delete;
    WlKeymap& operator=(const WlKeymap&) = delete;

    // The layout the session names (XKB_DEFAULT_RULES, _MODEL, _LAYOUT, _VARIANT, _OPTIONS,
    // as sway reads them), else xkbcommon's default; false when none compiles.
    bool loadDefault();
    // A keymap in the XKB text format, as a compositor sends it for its seat's keyboard: taken
    // as it is (no group added: the compositor types through its own). False when it does not
    // compile; the keymap loaded before stays.
    bool loadText(const std::string& text);
    bool loaded() const { return m_keymap != nullptr; }
    // The groups' names ("English (Dvorak), Russian"), for the debug channel.
    std::string layoutNames() const;
    // The keymap as text, for a virtual keyboard to announce; empty before loading.
    const std::string& text() const { return m_text; }

    // The key that types `keysym` on its plain or shifted level, in the first group or else
    // in another; nullopt when no group has it there.
    std::optional<Key> keyFor(xkb_keysym_t keysym) const;
    // The modifier mask bit of Shift, Control, Mod1 (Alt) or Mod4 (Super); 0 when absent.
    std::uint32_t modifierBit(const char* name) const;

private:
    bool ensureContext();
    // Takes `keymap` (its reference) in place of the one held, and its text.
    bool take(xkb_keymap* keymap);

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    std::string m_text;
};

}  // namespace wldesk
