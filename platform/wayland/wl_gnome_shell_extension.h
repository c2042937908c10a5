// Which form of the program's GNOME Shell extension the running shell loads: GNOME 43 and 44
// take the script form, 45 and later ES modules only. Each form has its own uuid, both are
// installed, and the user is told the one to enable.
#pragma once

#include <gio/gio.h>

#include <string>

namespace wldesk {

// The running GNOME Shell's major version (its ShellVersion on the session bus); 0 when no
// shell answers (mutter alone) or the version cannot be read.
int runningShellMajor(GDBusConnection* bus);
// The uuid of the form a shell of `major` loads; the script form's for 0 (not known).
std::string shellExtensionUuid(const std::string& program, int major);
// The command lines that enable it, for the user: one when the shell's version is known,
// else the script form's with the module form's for GNOME 45 and later after it.
std::string enableExtensionCommands(const std::string& program, int major);

}  // namespace wldesk
