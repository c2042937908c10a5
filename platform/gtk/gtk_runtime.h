// The process's surroundings on Linux: its path, files, the working directory, the
// settings folder, and console commands run in a terminal emulator.
#pragma once

#include <string>

#include "platform/gtk/gtk_core.h"
#include "platform/runtime.h"

namespace gtkdesk {

class GtkRuntime final : public platform::Runtime {
public:
    // `consoleTitle` names the terminal window of console commands.
    GtkRuntime(GtkCore& core, std::string consoleTitle)
        : m_core(core), m_consoleTitle(std::move(consoleTitle)) {}

    std::string executablePath() override;
    std::string lineEnd() override { return "\n"; }
    char pathSeparator() override { return '/'; }
    bool fileExists(const std::string& path) override;
    bool setWorkingDirectory(const std::string& path) override;
    std::string workingDirectory() override;
    int runConsoleCommand(const std::string& commandLine) override;
    void sleep(unsigned ms) override;
    std::string settingsPathFor(const std::string& besideExecutable) override;
    std::string userTempDirectory() override;

    // While a console command runs: ends it, its terminal and what runs in it, so the wait
    // for it returns; false when none runs.
    bool endConsoleRun();

private:
    struct ConsoleRun {
        bool running = false;
        long terminal = 0;  // the terminal's process id
        long shell = 0;     // the shell inside it, once it said so
    };
    GtkCore& m_core;
    std::string m_consoleTitle;
    unsigned m_consoleRuns = 0;
    ConsoleRun m_console;
};

// Whether an executable folder is an installation's rather than a build or portable folder:
// a system prefix's bin folder, a bin folder whose prefix holds the program's desktop entry
// (what `cmake --install` lays out), or one the user cannot write to.
bool isInstalledFolder(const std::string& folder, const std::string& programName);

}  // namespace gtkdesk
