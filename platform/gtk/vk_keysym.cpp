/*
 * Translates between Windows virtual-key codes and X keysyms, in both directions, and supplies
 * display names for the keys. Letters, digits and function keys are computed from their ranges,
 * because both numberings run consecutively there; other keys are found by a linear scan of one
 * constant table, where the first acceptable row wins. Row order is therefore part of the
 * behaviour. The two directions are not exact inverses: keypad Enter reports 0x0D, but 0x0D yields
 * the main Return key. The only state is a name array built on first use and never changed
 * afterwards.
 */
#include "platform/gtk/vk_keysym.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>
#include <string>

namespace gtkdesk {

namespace {

// One pairing of a virtual key with a keysym. Both columns may repeat across rows: 0x10 has a left
// and a right Shift, and XK_Shift_L also stands under 0xA0.
struct Entry {
    int vk;
    unsigned long keysym;
    // Handed out directly by virtualKeyName, so it must point to storage that lasts for the whole
    // run, as a string literal does.
    const char* name;
};

// Keys other than letters, digits and F-keys. The first entry for a virtual key is the
// one injected; later ones are extra keysyms that report it.
constexpr Entry kTable[] = {
    {0x08, XK_BackSpace, "Backspace"},
    {0x09, XK_Tab, "Tab"},
    {0x09, XK_ISO_Left_Tab, "Tab"},
    {0x0C, XK_KP_Begin, "Clear"},
    {0x0D, XK_Return, "Enter"},
    {0x0D, XK_KP_Enter, "Enter"},
    {0x10, XK_Shift_L, "Shift"},
    {0x10, XK_Shift_R, "Shift"},
    {0x11, XK_Control_L, "Ctrl"},
    {0x11, XK_Control_R, "Ctrl"},
    {0x12, XK_Alt_L, "Alt"},
    {0x12, XK_Alt_R, "Alt"},
    {0x12, XK_Meta_L, "Alt"},
    {0x13, XK_Pause, "Pause"},
    {0x14, XK_Caps_Lock, "Caps Lock"},
    {0x1B, XK_Escape, "Esc"},
    {0x20, XK_space, "Space"},
    {0x21, XK_Prior, "Page Up"},
    {0x22, XK_Next, "Page Down"},
    {0x23, XK_End, "End"},
    {0x24, XK_Home, "Home"},
    {0x25, XK_Left, "Left"},
    {0x26, XK_Up, "Up"},
    {0x27, XK_Right, "Right"},
    {0x28, XK_Down, "Down"},
    {0x2C, XK_Print, "Print Screen"},
    {0x2D, XK_Insert, "Insert"},
    {0x2E, XK_Delete, "Delete"},
    {0x5B, XK_Super_L, "Win"},
    {0x5C, XK_Super_R, "Win"},
    {0x5D, XK_Menu, "Menu"},
    {0x60, XK_KP_0, "Num 0"},
    {0x61, XK_KP_1, "Num 1"},
    {0x62, XK_KP_2, "Num 2"},
    {0x63, XK_KP_3, "Num 3"},
    {0x64, XK_KP_4, "Num 4"},
    {0x65, XK_KP_5, "Num 5"},
    {0x66, XK_KP_6, "Num 6"},
    {0x67, XK_KP_7, "Num 7"},
    {0x68, XK_KP_8, "Num 8"},
    {0x69, XK_KP_9, "Num 9"},
    {0x6A, XK_KP_Multiply, "Num *"},
    {0x6B, XK_KP_Add, "Num +"},
    {0x6C, XK_KP_Separator, "Num ,"},
    {0x6D, XK_KP_Subtract, "Num -"},
    {0x6E, XK_KP_Decimal, "Num Del"},
    {0x6F, XK_KP_Divide, "Num /"},
    // Keypad keys with Num Lock off report the navigation keys, as on Windows.
    {0x2D, XK_KP_Insert, "Insert"},
    {0x2E, XK_KP_Delete, "Delete"},
    {0x23, XK_KP_End, "End"},
    {0x28, XK_KP_Down, "Down"},
    {0x22, XK_KP_Next, "Page Down"},
    {0x25, XK_KP_Left, "Left"},
    {0x27, XK_KP_Right, "Right"},
    {0x24, XK_KP_Home, "Home"},
    {0x26, XK_KP_Up, "Up"},
    {0x21, XK_KP_Prior, "Page Up"},
    {0x90, XK_Num_Lock, "Num Lock"},
    {0x91, XK_Scroll_Lock, "Scroll Lock"},
    {0xA0, XK_Shift_L, "Shift"},
    {0xA1, XK_Shift_R, "Shift"},
    {0xA2, XK_Control_L, "Ctrl"},
    {0xA3, XK_Control_R, "Ctrl"},
    {0xA4, XK_Alt_L, "Alt"},
    {0xA5, XK_Alt_R, "Alt"},
    {0xAD, XF86XK_AudioMute, "Mute"},
    {0xAE, XF86XK_AudioLowerVolume, "Volume Down"},
    {0xAF, XF86XK_AudioRaiseVolume, "Volume Up"},
    {0xB0, XF86XK_AudioNext, "Next Track"},
    {0xB1, XF86XK_AudioPrev, "Previous Track"},
    {0xB3, XF86XK_AudioPlay, "Play"},
    {0xBA, XK_semicolon, ";"},
    {0xBB, XK_equal, "="},
    {0xBC, XK_comma, ","},
    {0xBD, XK_minus, "-"},
    {0xBE, XK_period, "."},
    {0xBF, XK_slash, "/"},
    {0xC0, XK_grave, "`"},
    {0xDB, XK_bracketleft, "["},
    {0xDC, XK_backslash, "\\"},
    {0xDD, XK_bracketright, "]"},
    {0xDE, XK_apostrophe, "'"},
    {0xE2, XK_less, "<"},
};

// Names indexed by virtual key. An empty slot means the name, if there is one, comes from kTable.
const std::array<std::string, 256>& generatedNames() {
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> n;
        for (int c = 'A'; c <= 'Z'; ++c) n[c] = std::string(1, static_cast<char>(c));
        for (int c = '0'; c <= '9'; ++c) n[c] = std::string(1, static_cast<char>(c));
        // Codes 0x70 to 0x87 become F1 to F24; for example f = 6 fills slot 0x76 with "F7".
        for (int f = 0; f < 24; ++f) n[0x70 + f] = "F" + std::to_string(f + 1);
        return n;
    }();
    return names;
}

}  // namespace

// Expects virtual keys, not characters: lowercase 'a' is 0x61, which misses the letter range and
// finds keypad 1 in the table.
unsigned long keysymForVirtualKey(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
    if (virtualKey >= 0x70 && virtualKey <= 0x87) return XK_F1 + (virtualKey - 0x70);
    for (const Entry& e : kTable)
        if (e.vk == virtualKey) return e.keysym;
    return 0;
}

// Shifted and unshifted letters collapse to one code, so XK_z and XK_Z both give 0x5A. Side
// information is lost too: 0xA3 maps to XK_Control_R, which comes back as 0x11.
int virtualKeyForKeysym(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<int>(0x70 + (keysym - XK_F1));
    for (const Entry& e : kTable)
        // The side-specific codes (0xA0..0xA5) are never reported; the generic ones are.
        if (e.keysym == keysym && (e.vk < 0xA0 || e.vk > 0xA5)) return e.vk;
    return 0;
}

// Takes a keysym because the virtual key cannot decide: XK_Home and XK_KP_Home both report 0x24,
// yet only the first is extended.
bool isExtendedKeysym(unsigned long keysym) {
    // Some keysyms have two names for one value, such as XK_Prior and XK_Page_Up; listing both
    // would be a duplicate case and fail to compile.
    switch (keysym) {
        case XK_Prior:
        case XK_Next:
        case XK_End:
        case XK_Home:
        case XK_Left:
        case XK_Up:
        case XK_Right:
        case XK_Down:
        case XK_Insert:
        case XK_Delete:
        case XK_KP_Divide:
        case XK_KP_Enter:
        case XK_Num_Lock:
        case XK_Control_R:
        case XK_Alt_R:
        case XK_Super_L:
        case XK_Super_R:
        case XK_Menu:
        case XK_Print:
            return true;
        default:
            return false;
    }
}

const char* virtualKeyName(int virtualKey) {
    // Must precede the array access, since a negative code would turn into a huge index when cast.
    if (virtualKey < 0 || virtualKey > 255) return "";
    const std::string& generated = generatedNames()[static_cast<std::size_t>(virtualKey)];
    // The pointer stays valid after returning because the array is static and its strings are not
    // modified once built.
    if (!generated.empty()) return generated.c_str();
    for (const Entry& e : kTable)
        if (e.vk == virtualKey) return e.name;
    return "";
}

}  // namespace gtkdesk
