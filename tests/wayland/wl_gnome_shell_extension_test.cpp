// The extension form named to the user follows the running shell's version: the script form
// up to GNOME 44, the ES module from 45 on, both when no shell tells.
#include "platform/wayland/wl_gnome_shell_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GnomeShellExtension, TheFormNamedFollowsTheShellsVersion) {
    struct Case {
        const char* program;
        int major;
        std::string uuid;
    };
    const std::vector<Case> cases = {
        {"vorlix", 43, "vorlix-windows@vorlix.example.com"},
        {"vorlix", 44, "vorlix-windows@vorlix.example.com"},
        {"vorlix", 45, "vorlix-windows45@vorlix.example.com"},
        {"quendra", 47, "quendra-windows45@vorlix.example.com"},
        {"quendra", 0, "quendra-windows@vorlix.example.com"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wldesk::shellExtensionUuid(c.program, c.major), c.uuid) << c.major;
        if (c.major) {
            EXPECT_EQ(wldesk::enableExtensionCommands(c.program, c.major),
                      "  gnome-extensions enable " + c.uuid);
        }
    }
    EXPECT_EQ(wldesk::enableExtensionCommands("vorlix", 0),
              "  gnome-extensions enable vorlix-windows@vorlix.example.com\n(on GNOME 45 and later:\n"
              "  gnome-extensions enable vorlix-windows45@vorlix.example.com)");
}

TEST(GnomeShellExtension, NoBusNoShell) {
    EXPECT_EQ(wldesk::runningShellMajor(nullptr), 0);
}

}  // namespace
