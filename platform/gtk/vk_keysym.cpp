/*
 * Translates between Windows virtual-key codes and keysyms, and names keys for display. Letters,
 * digits and F-keys lie in unbroken runs on both sides and are converted by offset; the other keys
 * are found by scanning kTable from the top, so the order of its entries decides between
 * duplicates. Several keysyms may share one virtual key, so a round trip can change the key: the
 * right Shift reports 0x10, which leads back to the left Shift. A key that is not known gives 0 or
 * an empty name, not an error.
 */
#include "platform/gtk/vk_keysym.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <string>

namespace gtkdesk {

namespace {

// One pairing of the two codes. Either code may occur in several entries. The name has to live as
// long as the program, since virtualKeyName hands the pointer out as it is.
struct Entry {
    int vk;
    unsigned long keysym;
    const char* name;
};

// Keys other than letters, digits and F-keys. The first entry for a virtual key is the
// one injected; later ones are extra keysyms that report it.
constexpr Entry kTable[] = {
    {0x08, XKB_KEY_BackSpace, "Backspace"},
    {0x09, XKB_KEY_Tab, "Tab"},
    {0x09, XKB_KEY_ISO_Left_Tab, "Tab"},
    {0x0C, XKB_KEY_KP_Begin, "Clear"},
    {0x0D, XKB_KEY_Return, "Enter"},
    {0x0D, XKB_KEY_KP_Enter, "Enter"},
    {0x10, XKB_KEY_Shift_L, "Shift"},
    {0x10, XKB_KEY_Shift_R, "Shift"},
    {0x11, XKB_KEY_Control_L, "Ctrl"},
    {0x11, XKB_KEY_Control_R, "Ctrl"},
    {0x12, XKB_KEY_Alt_L, "Alt"},
    {0x12, XKB_KEY_Alt_R, "Alt"},
    {0x12, XKB_KEY_Meta_L, "Alt"},
    {0x13, XKB_KEY_Pause, "Pause"},
    {0x14, XKB_KEY_Caps_Lock, "Caps Lock"},
    {0x1B, XKB_KEY_Escape, "Esc"},
    {0x20, XKB_KEY_space, "Space"},
    {0x21, XKB_KEY_Prior, "Page Up"},
    {0x22, XKB_KEY_Next, "Page Down"},
    {0x23, XKB_KEY_End, "End"},
    {0x24, XKB_KEY_Home, "Home"},
    {0x25, XKB_KEY_Left, "Left"},
    {0x26, XKB_KEY_Up, "Up"},
    {0x27, XKB_KEY_Right, "Right"},
    {0x28, XKB_KEY_Down, "Down"},
    {0x2C, XKB_KEY_Print, "Print Screen"},
    {0x2D, XKB_KEY_Insert, "Insert"},
    {0x2E, XKB_KEY_Delete, "Delete"},
    {0x5B, XKB_KEY_Super_L, "Win"},
    {0x5C, XKB_KEY_Super_R, "Win"},
    {0x5D, XKB_KEY_Menu, "Menu"},
    {0x60, XKB_KEY_KP_0, "Num 0"},
    {0x61, XKB_KEY_KP_1, "Num 1"},
    {0x62, XKB_KEY_KP_2, "Num 2"},
    {0x63, XKB_KEY_KP_3, "Num 3"},
    {0x64, XKB_KEY_KP_4, "Num 4"},
    {0x65, XKB_KEY_KP_5, "Num 5"},
    {0x66, XKB_KEY_KP_6, "Num 6"},
    {0x67, XKB_KEY_KP_7, "Num 7"},
    {0x68, XKB_KEY_KP_8, "Num 8"},
    {0x69, XKB_KEY_KP_9, "Num 9"},
    {0x6A, XKB_KEY_KP_Multiply, "Num *"},
    {0x6B, XKB_KEY_KP_Add, "Num +"},
    {0x6C, XKB_KEY_KP_Separator, "Num ,"},
    {0x6D, XKB_KEY_KP_Subtract, "Num -"},
    {0x6E, XKB_KEY_KP_Decimal, "Num Del"},
    {0x6F, XKB_KEY_KP_Divide, "Num /"},
    // Keypad keys with Num Lock off report the navigation keys, as on Windows.
    {0x2D, XKB_KEY_KP_Insert, "Insert"},
    {0x2E, XKB_KEY_KP_Delete, "Delete"},
    {0x23, XKB_KEY_KP_End, "End"},
    {0x28, XKB_KEY_KP_Down, "Down"},
    {0x22, XKB_KEY_KP_Next, "Page Down"},
    {0x25, XKB_KEY_KP_Left, "Left"},
    {0x27, XKB_KEY_KP_Right, "Right"},
    {0x24, XKB_KEY_KP_Home, "Home"},
    {0x26, XKB_KEY_KP_Up, "Up"},
    {0x21, XKB_KEY_KP_Prior, "Page Up"},
    {0x90, XKB_KEY_Num_Lock, "Num Lock"},
    {0x91, XKB_KEY_Scroll_Lock, "Scroll Lock"},
    {0xA0, XKB_KEY_Shift_L, "Shift"},
    {0xA1, XKB_KEY_Shift_R, "Shift"},
    {0xA2, XKB_KEY_Control_L, "Ctrl"},
    {0xA3, XKB_KEY_Control_R, "Ctrl"},
    {0xA4, XKB_KEY_Alt_L, "Alt"},
    {0xA5, XKB_KEY_Alt_R, "Alt"},
    {0xAD, XKB_KEY_XF86AudioMute, "Mute"},
    {0xAE, XKB_KEY_XF86AudioLowerVolume, "Volume Down"},
    {0xAF, XKB_KEY_XF86AudioRaiseVolume, "Volume Up"},
    {0xB0, XKB_KEY_XF86AudioNext, "Next Track"},
    {0xB1, XKB_KEY_XF86AudioPrev, "Previous Track"},
    {0xB3, XKB_KEY_XF86AudioPlay, "Play"},
    {0xBA, XKB_KEY_semicolon, ";"},
    {0xBB, XKB_KEY_equal, "="},
    {0xBC, XKB_KEY_comma, ","},
    {0xBD, XKB_KEY_minus, "-"},
    {0xBE, XKB_KEY_period, "."},
    {0xBF, XKB_KEY_slash, "/"},
    {0xC0, XKB_KEY_grave, "`"},
    {0xDB, XKB_KEY_bracketleft, "["},
    {0xDC, XKB_KEY_backslash, "\\"},
    {0xDD, XKB_KEY_bracketright, "]"},
    {0xDE, XKB_KEY_apostrophe, "'"},
    {0xE2, XKB_KEY_less, "<"},
};

// Names that follow from the code itself, indexed by virtual key. An empty string marks a code not
// covered here and sends virtualKeyName on to kTable. The array is built on the first call and is
// constant afterwards, so pointers into its strings stay valid.
const std::array<std::string, 256>& generatedNames() {
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> n;
        for (int c = 'A'; c <= 'Z'; ++c) n[c] = std::string(1, static_cast<char>(c));
        for (int c = '0'; c <= '9'; ++c) n[c] = std::string(1, static_cast<char>(c));
        // Runs from 0x70, "F1", to 0x70 + 23 = 0x87, "F24", the same range keysymForVirtualKey
        // accepts.
        for (int f = 0; f < 24; ++f) n[0x70 + f] = "F" + std::to_string(f + 1);
        return n;
    }();
    return names;
}

}  // namespace

// Computed ranges come first, then the table.
unsigned long keysymForVirtualKey(int virtualKey) {
    // Virtual keys for letters equal the ASCII capitals, while the result is the lower-case
    // keysym: 'C' is 2 past 'A' and gives XKB_KEY_c.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return XKB_KEY_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return XKB_KEY_0 + (virtualKey - '0');
    // 0x74, for example, is 4 past the start and gives XKB_KEY_F5.
    if (virtualKey >= 0x70 && virtualKey <= 0x87) return XKB_KEY_F1 + (virtualKey - 0x70);
    // The first match wins: 0x0D gives Return rather than the keypad's Enter, and 0x2D the Insert
    // key rather than its keypad twin. The side-specific codes do match here, so 0xA1 gives the
    // right Shift where 0x10 gives the left.
    for (const Entry& e : kTable)
        if (e.vk == virtualKey) return e.keysym;
    return 0;
}

// Both cases of a letter give the same key, but other shifted symbols are not folded: a semicolon
// gives 0xBA, a colon 0. For those keys the caller has to pass the unshifted keysym.
int virtualKeyForKeysym(unsigned long keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return static_cast<int>('A' + (keysym - XKB_KEY_a));
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return static_cast<int>('A' + (keysym - XKB_KEY_A));
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return static_cast<int>('0' + (keysym - XKB_KEY_0));
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return static_cast<int>(0x70 + (keysym - XKB_KEY_F1));
    // Shift, Ctrl and Alt keysyms appear in the table under a generic and a side-specific code;
    // skipping the latter keeps the answer independent of which entry stands first.
    for (const Entry& e : kTable)
        // The side-specific codes (0xA0..0xA5) are never reported; the generic ones are.
        if (e.keysym == keysym && (e.vk < 0xA0 || e.vk > 0xA5)) return e.vk;
    return 0;
}

// Takes the keysym because the virtual key has already lost the difference: Home and the keypad's
// Home both become 0x24, yet only the first is extended. For the same reason a keysym obtained
// from keysymForVirtualKey answers for the first table entry, not for the key really pressed.
bool isExtendedKeysym(unsigned long keysym) {
    switch (keysym) {
        case XKB_KEY_Prior:
        case XKB_KEY_Next:
        case XKB_KEY_End:
        case XKB_KEY_Home:
        case XKB_KEY_Left:
        case XKB_KEY_Up:
        case XKB_KEY_Right:
        case XKB_KEY_Down:
        case XKB_KEY_Insert:
        case XKB_KEY_Delete:
        // On the keypad it is the other way round: these two are extended, while the main Enter is
        // not.
        case XKB_KEY_KP_Divide:
        case XKB_KEY_KP_Enter:
        case XKB_KEY_Num_Lock:
        // Only the right-hand Ctrl and Alt count; their left twins, and both Shift keys, fall to
        // the default.
        case XKB_KEY_Control_R:
        case XKB_KEY_Alt_R:
        case XKB_KEY_Super_L:
        case XKB_KEY_Super_R:
        case XKB_KEY_Menu:
        case XKB_KEY_Print:
            return true;
        default:
            return false;
    }
}

// The result is never null and needs no freeing. Sides are not told apart: 0x10, 0xA0 and 0xA1 all
// read "Shift".
const char* virtualKeyName(int virtualKey) {
    // The range check has to precede the lookup below, which indexes an array of 256 without a
    // check of its own.
    if (virtualKey < 0 || virtualKey > 255) return "";
    const std::string& generated = generatedNames()[static_cast<std::size_t>(virtualKey)];
    if (!generated.empty()) return generated.c_str();
    for (const Entry& e : kTable)
        if (e.vk == virtualKey) return e.name;
    return "";
}

}  // namespace gtkdesk
