#include "platform/gtk/gtk_terminal.h"

#include <glib.h>
#include <stdlib.h>

#include <climits>

namespace gtkdesk {

namespace {

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The program beside `path` named `name`: Debian's wrappers stand in front of the real one.
std::string besides(const std::string& path, const std::string& name) {
    const auto slash = path.rfind('/');
    const std::string real = slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
    return g_file_test(real.c_str(), G_FILE_TEST_IS_EXECUTABLE) ? real : path;
}

}  // namespace

std::string findTerminal() {
    // A Wayland session without XWayland has no X display for them: a native one first.
    const bool x11 = g_getenv("DISPLAY") && *g_getenv("DISPLAY");
    const std::vector<const char*> names =
        x11 ? std::vector<const char*>{"x-terminal-emulator", "xterm"}
            : std::vector<const char*>{"foot", "x-terminal-emulator", "xterm"};
    for (const char* name : names) {
        gchar* found = g_find_program_in_path(name);
        if (!found) continue;
        std::string path = found;
        g_free(found);
        char real[PATH_MAX];
        if (::realpath(path.c_str(), real)) path = real;
        return path;
    }
    return {};
}

std::vector<std::string> terminalArguments(const std::string& terminal, const std::string& title,
                                           const std::vector<std::string>& command) {
    const std::string name = baseName(terminal);
    std::vector<std::string> args;
    if (name == "zutty") {
        args = {terminal, "-title", title, "-e"};
    } else if (name == "xfce4-terminal" || name == "xfce4-terminal.wrapper") {
        // -x: the rest is the command word by word (its -e takes one string for a shell).
        args = {besides(terminal, "xfce4-terminal"), "--disable-server", "-T", title, "-x"};
    } else if (name == "gnome-terminal" || name == "gnome-terminal.wrapper") {
        // Its window belongs to a server; --wait keeps this process until the command ends.
        args = {besides(terminal, "gnome-terminal"), "--wait", "--title", title, "--"};
    } else if (name == "lxterminal") {
        args = {terminal, "--no-remote", "-T", title, "-e"};
    } else if (name == "konsole") {
        args = {terminal, "--nofork", "-p", "tabtitle=" + title, "-e"};
    } else {
        args = {terminal, "-T", title, "-e"};
    }
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

}  // namespace gtkdesk
