// A console window for the simulated desktop: the command really runs, under a pseudo-terminal
// (programs such as `aspell check` refuse to work without one), and a scripted console user
// reads its screen and types keys, as a person in front of that window would.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/sim_console_screen.h"
#include "platform/sim/sim_desktop.h"

namespace sim {

// One step of the console user: wait until the screen shows `waitFor` (the program has drawn
// something since the user's last keys), then type `keys`. An empty `waitFor` types at once.
struct ConsoleStep {
    std::string waitFor;
    std::string keys;
};

// What happened in one console window.
struct ConsoleSession {
    std::string commandLine;
    std::string workingDirectory;
    int exitStatus = -1;
    int stepsDone = 0;
    // The user ran out of patience and closed the window (the command was killed) ...
    bool closedByUser = false;
    // ... while waiting for this text on the screen; empty when the steps had all been played.
    std::string waitingFor;
    std::string screen;  // the screen as it was at the end
};

class PtyConsole {
public:
    struct Options {
        // Variables set for the command on top of this process's environment.
        std::map<std::string, std::string> environment{{"TERM", "vt100"}};
        // How long the user waits for an awaited screen, or for the end, before closing the
        // window: a safety net against a test hanging, never a measurement.
        unsigned patienceMs = 15000;
        int rows = 24;
        int columns = 80;
    };

    PtyConsole();
    explicit PtyConsole(Options options);

    // Queues a step; steps are played in order, across as many commands as are run.
    PtyConsole& expect(std::string waitFor, std::string keys);

    // Runs `commandLine` with /bin/sh -c in `workingDirectory` under a new pseudo-terminal,
    // playing the queued steps; the exit status, 128 + the signal when it was killed,
    // 127 when the shell could not be started.
    int run(const std::string& commandLine, const std::string& workingDirectory);

    // A runner for SimDesktop::setConsoleRunner; this console must outlive its use.
    SimDesktop::ConsoleRunner runner();

    const std::vector<ConsoleSession>& sessions() const { return m_sessions; }
    std::size_t stepsLeft() const { return m_steps.size() - m_nextStep; }

private:
    Options m_options;
    std::vector<ConsoleStep> m_steps;
    std::size_t m_nextStep = 0;
    std::vector<ConsoleSession> m_sessions;
};

// Runs `commandLine` with /bin/sh -c in `workingDirectory`, its standard input, output and
// error on /dev/null: a console whose input is no terminal. The exit status, as `PtyConsole::run`.
int runWithoutTerminal(const std::string& commandLine, const std::string& workingDirectory);

}  // namespace sim
