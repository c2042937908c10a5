// Hotkeys as KDE's shortcut service and GNOME's keybindings store them.
#include <gtest/gtest.h>

#include "platform/types.h"
#include "platform/wayland/wl_gnome_accelerator.h"
#include "platform/wayland/wl_qt_keys.h"

namespace {

using platform::mod::alt;
using platform::mod::control;
using platform::mod::shift;
using platform::mod::win;

// One key combination with the two spellings expected for it. Both conversions get the same
// modifiers and virtual key, so a row also ties the KDE form to the GNOME form.
struct Case {
    unsigned modifiers;
    int virtualKey;
    int qt;
    const char* gnome;
};

// The Qt value is the modifier bits ORed with a key code: Super and Z give 0x10000000 | 0x5A =
// 0x1000005A. In the last row 0x15A keeps only 0x5A, which is 'Z', so both results equal the first
// row's.
const Case kCases[] = {
    {win, 'Z', 0x10000000 | 'Z', "<Super>z"},                 // the default
    {control, 0x76, 0x04000000 | 0x01000036, "<Control>F7"},  // the first-run help's example
    {shift, 0x76, 0x02000000 | 0x01000036, "<Shift>F7"},
    {alt | shift, 0x21, 0x08000000 | 0x02000000 | 0x01000016, "<Alt><Shift>Page_Up"},
    {control | win, '5', 0x04000000 | 0x10000000 | '5', "<Control><Super>5"},
    {0, 0xBC, ',', "comma"},                                      // a bare punctuation key
    {win, 0x6B, 0x10000000 | 0x20000000 | '+', "<Super>KP_Add"},  // the keypad's plus
    {win, 0x15A, 0x10000000 | 'Z', "<Super>z"},                   // only the low byte counts
};

TEST(ShortcutForms, QtCodesAndGnomeAcceleratorsForEachCombination) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.gnome);
        EXPECT_EQ(wldesk::qtShortcut(c.modifiers, c.virtualKey), c.qt);
        EXPECT_EQ(wldesk::gnomeAccelerator(c.modifiers, c.virtualKey), c.gnome);
    }
}

TEST(ShortcutForms, AKeyWithoutANameGivesNothingToRegister) {
    // The modifier is valid here, yet the result has to be a plain 0 and not the modifier bits
    // alone, so a caller can test for 0.
    EXPECT_EQ(wldesk::qtShortcut(win, 0xFF), 0);
    EXPECT_EQ(wldesk::qtShortcut(win, 0), 0);
    EXPECT_EQ(wldesk::gnomeAccelerator(win, 0xFF), "");
}

// Letter case and the two names of the Control modifier make no difference, while another modifier
// or key does. Identical strings still compare unequal when they hold no combination or an unknown
// modifier, so plain string equality cannot replace this function.
TEST(ShortcutForms, AcceleratorsCompareByCombinationNotSpelling) {
    EXPECT_TRUE(wldesk::sameAccelerator("<Super>z", "<Super>Z"));
    EXPECT_TRUE(wldesk::sameAccelerator("<Primary>F7", "<Control>F7"));
    EXPECT_FALSE(wldesk::sameAccelerator("<Super>z", "<Control>z"));
    EXPECT_FALSE(wldesk::sameAccelerator("<Super>z", "<Super>x"));
    EXPECT_FALSE(wldesk::sameAccelerator("", ""));  // an unset binding holds no combination
    EXPECT_FALSE(wldesk::sameAccelerator("<Bogus>z", "<Bogus>z"));
}

TEST(ShortcutForms, BindingPathsKeepTheUsersOwnInTheirOrder) {
    const std::vector<std::string> user = {"/a/custom0/", "/a/custom1/"};
    const auto added = wldesk::withBindingPath(user, "/a/vorlix/");
    EXPECT_EQ(added, (std::vector<std::string>{"/a/custom0/", "/a/custom1/", "/a/vorlix/"}));
    EXPECT_EQ(wldesk::withBindingPath(added, "/a/vorlix/"), added);  // never twice
    // Removing undoes adding exactly, and removing a path that is not in the list leaves it
    // unchanged.
    EXPECT_EQ(wldesk::withoutBindingPath(added, "/a/vorlix/"), user);
    EXPECT_EQ(wldesk::withoutBindingPath(user, "/a/vorlix/"), user);
}

}  // namespace
