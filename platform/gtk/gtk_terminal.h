// The terminal emulator that runs console commands, and the command line that makes each
// kind show a title and run a command given word by word.
#pragma once

#include <string>
#include <vector>

namespace gtkdesk {

// The user's terminal: Debian's x-terminal-emulator alternative, else xterm (without an X
// display, foot first), as a full path with every link resolved, so the program it stands
// for is known; empty when none exists.
std::string findTerminal();

// The argument list that opens `terminal` (a resolved path) titled `title`, runs `command`
// in it with each word kept whole, and where the terminal allows, stays the terminal's own
// process until the command ends. Terminals differ: zutty takes -title (and ignores -e after
// -T), xfce4-terminal and gnome-terminal hand their windows to a server unless told not to,
// lxterminal to a running one; any other is taken to follow Debian's rule for
// x-terminal-emulator (-T title, -e command and its arguments), as xterm and foot do.
std::vector<std::string> terminalArguments(const std::string& terminal, const std::string& title,
                                           const std::vector<std::string>& command);

}  // namespace gtkdesk
