#include "checker_external/checker_config.h"

namespace checker_external {

CheckerConfig CheckerConfig::windows() {
    return CheckerConfig{};
}

CheckerConfig CheckerConfig::debian() {
    CheckerConfig config;
    config.programName = "aspell";
    // /bin/sh does not look in the working directory, so the local program is named by it.
    config.localCommandStart = "./aspell --prefix . ";
    config.localDataFolder = "lib/aspell";  // Debian's aspell keeps its dictionaries in <prefix>/lib/aspell
    config.systemProgram = "/usr/bin/aspell";
    config.systemCommandStart = "/usr/bin/aspell ";
    config.messageName = "aspell";
    config.quoting = ShellQuoting::posixShell;
    return config;
}

}  // namespace checker_external
