// The Wayland tests' keyboard: one virtual keyboard made at start and kept (a headless seat
// has none, and the first keys after making one can be lost), fed by lines on standard input:
//   keys COMBO...   each COMBO is keysym names joined by '+' (Super_L+z, Control_L+a, Home)
// It answers each line with "done N" on standard output once the compositor has handled it.
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_virtual_keyboard.h"

namespace {

bool typeCombo(wldesk::WlVirtualKeyboard& keyboard, const std::string& combo) {
    std::vector<std::uint32_t> codes;
    std::stringstream parts(combo);
    std::string name;
    while (std::getline(parts, name, '+')) {
        const xkb_keysym_t sym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
        const auto key = keyboard.keymap().keyFor(sym);
        if (!key) {
            std::fprintf(stderr, "wl_key_tool: no key types %s\n", name.c_str());
            return false;
        }
        codes.push_back(key->keycode);
    }
    for (const std::uint32_t code : codes) keyboard.key(code, true);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) keyboard.key(*it, false);
    return true;
}

}  // namespace

int main() {
    wldesk::WlConnection connection;
    if (!connection.connect()) {
        std::fprintf(stderr, "wl_key_tool: no Wayland display\n");
        return 1;
    }
    wldesk::WlVirtualKeyboard keyboard(connection);
    if (!keyboard.create()) {
        std::fprintf(stderr, "wl_key_tool: the compositor offers no virtual keyboard\n");
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    int n = 0;
    while (std::getline(std::cin, line)) {
        std::stringstream words(line);
        std::string command, combo;
        words >> command;
        bool ok = command == "keys";
        while (ok && words >> combo) ok = typeCombo(keyboard, combo);
        ok = ok && connection.roundtrip();
        std::cout << (ok ? "done " : "failed ") << ++n << std::endl;
    }
    return 0;
}
