#include "platform/sim/sim_console.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// The child's environment, built before the fork: after it only async-signal-safe calls.
std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (!overrides.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
    return env;
}

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Starts `/bin/sh -c commandLine` in `workingDirectory` on a new pseudo-terminal of the
// options' size and environment. The shell's pid, -1 when it could not be started; the
// terminal's side for the console window in `master`, non-blocking.
pid_t spawnOnTerminal(const std::string& commandLine, const std::string& workingDirectory,
                      const PtyConsole::Options& options, int& master) {
    const std::vector<std::string> env = childEnvironment(options.environment);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const char* argv[] = {"sh", "-c", commandLine.c_str(), nullptr};

    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
        ::execve("/bin/sh", const_cast<char* const*>(argv), envp.data());
        ::_exit(127);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    return pid;
}

// The console window's view of the terminal: what the program has drawn on it.
struct TerminalReader {
    int master;
    ConsoleScreen& screen;
    bool open = true;             // until every holder of the terminal has gone
    bool drawnSinceKeys = false;  // the program has drawn since the user last typed

    // Reads whatever the program has drawn so far.
    void drain() {
        if (!open) return;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                screen.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
                drawnSinceKeys = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // EAGAIN: nothing more for now; EIO or 0: every holder of the terminal has gone.
            open = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            return;
        }
    }
    // Waits at most `ms` for the program to draw, then reads it.
    void wait(int ms) {
        if (!open) {
            ::usleep(static_cast<useconds_t>(ms) * 1000);
            return;
        }
        pollfd fds{master, POLLIN, 0};
        ::poll(&fds, 1, ms);
        drain();
    }
    void type(const std::string& keys) {
        writeAll(master, keys);
        drawnSinceKeys = false;
    }
};

// Types the keys of each next step whose screen is there; how many steps were played.
int playReadySteps(const std::vector<ConsoleStep>& steps, std::size_t& next, TerminalReader& terminal) {
    int played = 0;
    while (next < steps.size()) {
        const ConsoleStep& step = steps[next];
        if (!step.waitFor.empty() && !(terminal.drawnSinceKeys && terminal.screen.shows(step.waitFor))) break;
        terminal.type(step.keys);
        ++next;
        ++played;
    }
    return played;
}

// The user closes the console window: the command's whole session goes with it. Its wait
// status.
int closeConsoleWindow(pid_t pid) {
    ::kill(-pid, SIGKILL);
    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    return waitStatus;
}

}  // namespace

PtyConsole::PtyConsole() : PtyConsole(Options{}) {}

PtyConsole::PtyConsole(Options options) : m_options(std::move(options)) {}

PtyConsole& PtyConsole::expect(std::string waitFor, std::string keys) {
    m_steps.push_back({std::move(waitFor), std::move(keys)});
    return *this;
}

SimDesktop::ConsoleRunner PtyConsole::runner() {
    return [this](const std::string& commandLine, const std::string& workingDirectory) {
        return run(commandLine, workingDirectory);
    };
}

int PtyConsole::run(const std::string& commandLine, const std::string& workingDirectory) {
    ConsoleSession session;
    session.commandLine = commandLine;
    session.workingDirectory = workingDirectory;

    int master = -1;
    const pid_t pid = spawnOnTerminal(commandLine, workingDirectory, m_options, master);
    if (pid < 0) {
        session.exitStatus = 127;
        m_sessions.push_back(session);
        return 127;
    }
    ConsoleScreen screen(m_options.rows, m_options.columns);
    TerminalReader terminal{master, screen};
    const auto patience = std::chrono::milliseconds(m_options.patienceMs);
    auto deadline = Clock::now() + patience;
    int waitStatus = 0;
    for (;;) {
        terminal.wait(20);
        if (const int played = playReadySteps(m_steps, m_nextStep, terminal)) {
            session.stepsDone += played;
            deadline = Clock::now() + patience;
        }
        // The command has ended when its shell has: a process it left behind may keep the
        // terminal open, as a console window's program may outlive the command.
        if (::waitpid(pid, &waitStatus, WNOHANG) == pid) {
            terminal.drain();
            break;
        }
        if (Clock::now() > deadline) {
            session.closedByUser = true;
            waitStatus = closeConsoleWindow(pid);
            break;
        }
    }
    ::close(master);

    session.exitStatus = statusOf(waitStatus);
    if (session.closedByUser && m_nextStep < m_steps.size()) session.waitingFor = m_steps[m_nextStep].waitFor;
    session.screen = screen.text();
    m_sessions.push_back(session);
    return session.exitStatus;
}

int runWithoutTerminal(const std::string& commandLine, const std::string& workingDirectory) {
    const pid_t pid = ::fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    return statusOf(waitStatus);
}

}  // namespace sim
