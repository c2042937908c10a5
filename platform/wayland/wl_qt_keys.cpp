#include "platform/wayland/wl_qt_keys.h"

#include "platform/types.h"

namespace wldesk {

namespace {

// Qt::KeyboardModifier values.
constexpr int kQtShift = 0x02000000;
constexpr int kQtControl = 0x04000000;
constexpr int kQtAlt = 0x08000000;
constexpr int kQtMeta = 0x10000000;
constexpr int kQtKeypad = 0x20000000;

constexpr int kQtEscape = 0x01000000;
constexpr int kQtF1 = 0x01000030;

struct Pair {
    int vk;
    int qt;
};

// Keys whose Qt code is not their virtual-key number.
constexpr Pair kNamed[] = {
    {0x08, 0x01000003},  // Backspace
    {0x09, 0x01000001},  // Tab
    {0x0D, 0x01000004},  // Return
    {0x13, 0x01000008},  // Pause
    {0x1B, kQtEscape},   // Escape
    {0x20, 0x20},        // Space
    {0x21, 0x01000016},  // Page Up
    {0x22, 0x01000017},  // Page Down
    {0x23, 0x01000011},  // End
    {0x24, 0x01000010},  // Home
    {0x25, 0x01000012},  // Left
    {0x26, 0x01000013},  // Up
    {0x27, 0x01000014},  // Right
    {0x28, 0x01000015},  // Down
    {0x2C, 0x01000009},  // Print
    {0x2D, 0x01000006},  // Insert
    {0x2E, 0x01000007},  // Delete
    {0x6A, kQtKeypad | '*'},
    {0x6B, kQtKeypad | '+'},
    {0x6D, kQtKeypad | '-'},
    {0x6E, kQtKeypad | '.'},
    {0x6F, kQtKeypad | '/'},
    {0xBA, ';'},
    {0xBB, '='},
    {0xBC, ','},
    {0xBD, '-'},
    {0xBE, '.'},
    {0xBF, '/'},
    {0xC0, '`'},
    {0xDB, '['},
    {0xDC, '\\'},
    {0xDD, ']'},
    {0xDE, '\''},
};

}  // namespace

int qtKeyForVirtualKey(int virtualKey) {
    const int vk = virtualKey & 0xFF;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= 0x60 && vk <= 0x69) return kQtKeypad | ('0' + vk - 0x60);  // the keypad's digits
    if (vk >= 0x70 && vk <= 0x87) return kQtF1 + (vk - 0x70);            // F1 to F24
    for (const Pair& p : kNamed)
        if (p.vk == vk) return p.qt;
    return 0;
}

int qtShortcut(unsigned modifiers, int virtualKey) {
    const int key = qtKeyForVirtualKey(virtualKey);
    if (key == 0) return 0;
    int out = key;
    if (modifiers & platform::mod::shift) out |= kQtShift;
    if (modifiers & platform::mod::control) out |= kQtControl;
    if (modifiers & platform::mod::alt) out |= kQtAlt;
    if (modifiers & platform::mod::win) out |= kQtMeta;
    return out;
}

}  // namespace wldesk
