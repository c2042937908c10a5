#include "checker_external/command_line.h"

namespace checker_external {

std::string quotedPath(const std::string& path, ShellQuoting quoting) {
    if (quoting == ShellQuoting::windowsCmd)
        // A Windows path cannot hold a double quote, so wrapping it is enough.
        return '"' + path + '"';
    std::string quoted = "'";
    for (const char ch : path) {
        if (ch == '\'')
            quoted += "'\\''";  // close, an escaped quote, reopen
        else
            quoted += ch;
    }
    return quoted + '\'';
}

std::string checkCommandLine(const std::string& commandStart, const std::string& options,
                             const std::string& path, ShellQuoting quoting) {
    return commandStart + options + " check " + quotedPath(path, quoting);
}

}  // namespace checker_external
