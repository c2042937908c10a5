// The program's GNOME keybinding in GNOME's real settings schema (GSettings' in-memory
// backend, so the user's own settings stay untouched).
#include "platform/wayland/wl_gnome_keybinding.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/types.h"

namespace {

// Runs the program's keybinding class against GNOME's installed schema and checks the result
// through GSettings, not through the class. A custom shortcut has two parts: an entry with name,
// command and binding at a path of its own, and that path in the media-keys list. The helpers read
// and write both parts, and the fixture first puts in a shortcut of the user's that must come
// through unchanged. Settings in memory outlast a single test within one process, so SetUp writes
// the user's entry and the list afresh.
constexpr const char* kList = "org.gnome.settings-daemon.plugins.media-keys";
// This schema is relocatable: it has no path of its own, so its settings objects are opened with
// the path of one entry.
constexpr const char* kBinding = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
// GSettings paths begin and end with a slash, so an entry's name is appended with its own closing
// slash, as in "custom0/".
constexpr const char* kBase = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

std::vector<std::string> paths() {
    GSettings* s = g_settings_new(kList);
    gchar** v = g_settings_get_strv(s, "custom-keybindings");
    std::vector<std::string> out;
    for (gchar** p = v; p && *p; ++p) out.emplace_back(*p);
    g_strfreev(v);
    g_object_unref(s);
    return out;
}

void setPaths(const std::vector<std::string>& list) {
    std::vector<const gchar*> raw;
    for (const auto& p : list) raw.push_back(p.c_str());
    // The array handed to GSettings must end with a null pointer. The other pointers lead into the
    // caller's strings, which outlive the call.
    raw.push_back(nullptr);
    GSettings* s = g_settings_new(kList);
    g_settings_set_strv(s, "custom-keybindings", raw.data());
    g_object_unref(s);
}

// A key that was never written gives the schema's default, so an empty binding also stands for an
// entry the program left alone. GSettings aborts the process when a schema is missing, hence the
// skip in SetUp before a helper is called.
std::string get(const std::string& path, const char* key) {
    GSettings* s = g_settings_new_with_path(kBinding, path.c_str());
    gchar* v = g_settings_get_string(s, key);
    std::string out = v;
    g_free(v);
    g_object_unref(s);
    return out;
}

void set(const std::string& path, const char* key, const char* value) {
    GSettings* s = g_settings_new_with_path(kBinding, path.c_str());
    g_settings_set_string(s, key, value);
    g_object_unref(s);
}

class GnomeKeybinding : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the first settings object is made, because GSettings chooses its
        // default backend once per process.
        g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
        if (!wldesk::WlGnomeKeybinding::offered())
            GTEST_SKIP() << "GNOME's media-keys schema is not installed";
        // The user's own binding, which must survive everything the program does.
        m_user = std::string(kBase) + "custom0/";
        set(m_user, "name", "Terminal");
        set(m_user, "command", "xterm");
        set(m_user, "binding", "<Control><Alt>t");
        // Replaces the whole list, which also drops a path left there by an earlier test.
        setPaths({m_user});
    }
    std::string m_user;
};

TEST_F(GnomeKeybinding, AddedChangedAndRemovedBesideTheUsersOwn) {
    wldesk::WlGnomeKeybinding binding("vorlix", "Vorlix", "/usr/bin/vorlix --check");
    // The key arrives as a capital 'Z' but is written in lower case, giving "<Super>z".
    ASSERT_EQ(binding.bind(platform::mod::win, 'Z'), wldesk::WlGnomeKeybinding::Result::registered);
    EXPECT_EQ(paths(), (std::vector<std::string>{m_user, binding.path()}));
    EXPECT_EQ(get(binding.path(), "binding"), "<Super>z");
    EXPECT_EQ(get(binding.path(), "command"), "/usr/bin/vorlix --check");
    EXPECT_EQ(get(binding.path(), "name"), "Vorlix");

    ASSERT_EQ(binding.bind(platform::mod::control, 0x76), wldesk::WlGnomeKeybinding::Result::registered);
    EXPECT_EQ(paths(), (std::vector<std::string>{m_user, binding.path()}));  // changed, not added again
    EXPECT_EQ(get(binding.path(), "binding"), "<Control>F7");

    // Both parts go: the path leaves the list and the entry's binding is empty again.
    binding.unbind();
    EXPECT_EQ(paths(), (std::vector<std::string>{m_user}));
    EXPECT_EQ(get(binding.path(), "binding"), "");
    EXPECT_EQ(get(m_user, "binding"), "<Control><Alt>t");
    EXPECT_EQ(get(m_user, "command"), "xterm");
}

TEST_F(GnomeKeybinding, ACombinationTheUserBoundIsTakenAndNothingIsWritten) {
    wldesk::WlGnomeKeybinding binding("vorlix", "Vorlix", "/usr/bin/vorlix --check");
    // The clash is found although the forms differ: modifier flags and 'T' here, the text
    // "<Control><Alt>t" in the user's entry.
    EXPECT_EQ(binding.bind(platform::mod::control | platform::mod::alt, 'T'),
              wldesk::WlGnomeKeybinding::Result::taken);
    EXPECT_EQ(paths(), (std::vector<std::string>{m_user}));
    EXPECT_EQ(get(binding.path(), "binding"), "");
}

TEST_F(GnomeKeybinding, AKeyWithoutANameIsRefused) {
    wldesk::WlGnomeKeybinding binding("vorlix", "Vorlix", "/usr/bin/vorlix --check");
    // A key that cannot be written as text gives the same result as a combination in use, and the
    // list stays as it was.
    EXPECT_EQ(binding.bind(platform::mod::win, 0xFF), wldesk::WlGnomeKeybinding::Result::taken);
    EXPECT_EQ(paths(), (std::vector<std::string>{m_user}));
}

}  // namespace
