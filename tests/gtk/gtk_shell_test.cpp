// Define's web address on Linux: with no browser anywhere the desktop could name, the shell
// says it opened nothing (the check dialog then says so); with one, xdg-open is started.
#include "platform/gtk/gtk_shell.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

class Env {
public:
    Env(const char* name, const std::string& value) : m_name(name) {
        if (const char* v = std::getenv(name)) m_saved = v;
        g_setenv(name, value.c_str(), TRUE);
    }
    ~Env() {
        if (m_saved.empty())
            g_unsetenv(m_name);
        else
            g_setenv(m_name, m_saved.c_str(), TRUE);
    }

private:
    const char* m_name;
    std::string m_saved;
};

TEST(XdgShell, AWebAddressWithoutABrowserOpensNothing) {
    testing_support::TempDir dir;
    const std::string bin = dir.file("bin");
    const std::string ran = dir.file("xdg-open-ran");
    g_mkdir(bin.c_str(), 0700);
    g_mkdir(dir.file("data").c_str(), 0700);
    // xdg-open as a stand-in that only records it was started.
    const std::string script = "#!/bin/sh\necho \"$1\" >> '" + ran + "'\n";
    ASSERT_TRUE(g_file_set_contents((bin + "/xdg-open").c_str(), script.c_str(), -1, nullptr));
    g_chmod((bin + "/xdg-open").c_str(), 0700);
    Env path("PATH", bin + ":/bin");
    Env data("XDG_DATA_DIRS", dir.file("data"));
    Env home("XDG_DATA_HOME", dir.file("data"));
    Env config("XDG_CONFIG_DIRS", dir.file("data"));
    Env configHome("XDG_CONFIG_HOME", dir.file("data"));
    g_unsetenv("BROWSER");
    gtkdesk::XdgShell shell;
    const std::string page = "https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va=";
    EXPECT_FALSE(shell.shellOpen(page + "first"));

    // The user's own browser counts; only this address reaches xdg-open.
    Env browser("BROWSER", "true");
    const std::string address = page + "second";
    EXPECT_TRUE(shell.shellOpen(address));
    for (int i = 0; i < 500 && !g_file_test(ran.c_str(), G_FILE_TEST_EXISTS); ++i) g_usleep(10000);
    gchar* got = nullptr;
    ASSERT_TRUE(g_file_get_contents(ran.c_str(), &got, nullptr, nullptr));
    EXPECT_EQ(std::string(got), address + "\n");
    g_free(got);
}

}  // namespace
