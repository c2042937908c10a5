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

// ---- ConsoleScreen ------------------------------------------------------------------------

ConsoleScreen::ConsoleScreen(int rows, int columns)
    : m_rows(std::max(rows, 1)),
      m_columns(std::max(columns, 1)),
      m_cells(static_cast<std::size_t>(m_rows), std::string(static_cast<std::size_t>(m_columns), ' ')),
      m_bottom(m_rows - 1) {}

void ConsoleScreen::feed(std::string_view bytes) {
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (m_state) {
            case State::ground:
                if (byte == 0x1b)
                    m_state = State::escape;
                else if (byte < 0x20 || byte == 0x7f)
                    control(ch);
                else
                    print(ch);
                break;
            case State::escape:
                escape(ch);
                break;
            case State::csi:
                if (byte >= 0x40 && byte <= 0x7e) {
                    m_state = State::ground;
                    csi(ch);
                } else if (m_params.size() < 64) {
                    m_params += ch;
                }
                break;
            case State::osc:
                // An operating-system command (a window title) ends at BEL or ESC backslash.
                if (byte == 0x07)
                    m_state = State::ground;
                else if (byte == 0x1b)
                    m_state = State::oscEscape;
                break;
            case State::oscEscape:
                m_state = byte == '\\' ? State::ground : State::osc;
                break;
            case State::charset:
                m_state = State::ground;  // the designated character set is not drawn
                break;
        }
    }
}

void ConsoleScreen::control(char ch) {
    switch (ch) {
        case '\r':
            m_col = 0;
            m_wrapPending = false;
            break;
        case '\n':
        case '\v':
        case '\f':
            lineFeed();
            break;
        case '\b':
            if (m_col > 0) --m_col;
            m_wrapPending = false;
            break;
        case '\t':
            m_col = std::min(m_columns - 1, (m_col / 8 + 1) * 8);
            break;
        default:
            break;  // bell, shift in and out: nothing to see
    }
}

void ConsoleScreen::print(char ch) {
    if (m_wrapPending) {
        m_col = 0;
        lineFeed();
        m_wrapPending = false;
    }
    m_cells[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(m_col)] = ch;
    if (m_col + 1 < m_columns)
        ++m_col;
    else
        m_wrapPending = true;
}

void ConsoleScreen::escape(char ch) {
    m_state = State::ground;
    switch (ch) {
        case '[':
            m_params.clear();
            m_state = State::csi;
            break;
        case ']':
            m_state = State::osc;
            break;
        case '(':
        case ')':
        case '*':
        case '+':
            m_state = State::charset;
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            m_col = 0;
            lineFeed();
            break;
        case 'M':
            reverseLineFeed();
            break;
        case '7':
            m_savedRow = m_row;
            m_savedCol = m_col;
            break;
        case '8':
            moveTo(m_savedRow, m_savedCol);
            break;
        case 'c':
            *this = ConsoleScreen(m_rows, m_columns);
            break;
        default:
            break;  // keypad modes and the like change nothing on the screen
    }
}

int ConsoleScreen::param(std::size_t index, int fallback) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = m_params.find(';', start);
        if (start == std::string::npos) return fallback;
        ++start;
    }
    int value = 0;
    bool any = false;
    for (std::size_t i = start; i < m_params.size() && m_params[i] != ';'; ++i) {
        if (m_params[i] < '0' || m_params[i] > '9') continue;  // '?' and other markers
        value = std::min(value * 10 + (m_params[i] - '0'), 10000);
        any = true;
    }
    return any && value > 0 ? value : fallback;
}

void ConsoleScreen::moveTo(int r, int c) {
    m_row = std::clamp(r, 0, m_rows - 1);
    m_col = std::clamp(c, 0, m_columns - 1);
    m_wrapPending = false;
}

void ConsoleScreen::clearRow(int r, int from, int to) {
    std::string& cells = m_cells[static_cast<std::size_t>(r)];
    from = std::clamp(from, 0, m_columns);
    to = std::clamp(to, from, m_columns);
    std::fill(cells.begin() + from, cells.begin() + to, ' ');
}

void ConsoleScreen::csi(char final) {
    if (!m_params.empty() && m_params[0] == '?') {
        return;  // private modes (alternate screen, cursor keys) change nothing drawn
    }
    const int n = param(0, 1);
    switch (final) {
        case 'H':
        case 'f':
            moveTo(param(0, 1) - 1, param(1, 1) - 1);
            break;
        case 'A':
            moveTo(m_row - n, m_col);
            break;
        case 'B':
        case 'e':
            moveTo(m_row + n, m_col);
            break;
        case 'C':
        case 'a':
            moveTo(m_row, m_col + n);
            break;
        case 'D':
            moveTo(m_row, m_col - n);
            break;
        case 'd':
            moveTo(n - 1, m_col);
            break;
        case 'G':
        case '`':
            moveTo(m_row, n - 1);
            break;
        case 'J': {
            const int mode = param(0, 0);
            if (mode == 0) {
                clearRow(m_row, m_col, m_columns);
                for (int r = m_row + 1; r < m_rows; ++r) clearRow(r, 0, m_columns);
            } else if (mode == 1) {
                for (int r = 0; r < m_row; ++r) clearRow(r, 0, m_columns);
                clearRow(m_row, 0, m_col + 1);
            } else {
                for (int r = 0; r < m_rows; ++r) clearRow(r, 0, m_columns);
            }
            break;
        }
        case 'K': {
            const int mode = param(0, 0);
            if (mode == 0)
                clearRow(m_row, m_col, m_columns);
            else if (mode == 1)
                clearRow(m_row, 0, m_col + 1);
            else
                clearRow(m_row, 0, m_columns);
            break;
        }
        case 'X':
            clearRow(m_row, m_col, m_col + n);
            break;
        case 'P': {
            std::string& cells = m_cells[static_cast<std::size_t>(m_row)];
            const int count = std::min(n, m_columns - m_col);
            cells.erase(static_cast<std::size_t>(m_col), static_cast<std::size_t>(count));
            cells.append(static_cast<std::size_t>(count), ' ');
            break;
        }
        case '@': {
            std::string& cells = m_cells[static_cast<std::size_t>(m_row)];
            const int count = std::min(n, m_columns - m_col);
            cells.insert(static_cast<std::size_t>(m_col), static_cast<std::size_t>(count), ' ');
            cells.resize(static_cast<std::size_t>(m_columns));
            break;
        }
        case 'L':
            if (m_row >= m_top && m_row <= m_bottom)
                for (int i = 0; i < n; ++i) scrollDown(m_row, m_bottom);
            break;
        case 'M':
            if (m_row >= m_top && m_row <= m_bottom)
                for (int i = 0; i < n; ++i) scrollUp(m_row, m_bottom);
            break;
        case 'r': {
            const int top = param(0, 1) - 1;
            const int bottom = param(1, m_rows) - 1;
            if (top >= 0 && bottom < m_rows && top < bottom) {
                m_top = top;
                m_bottom = bottom;
            }
            moveTo(0, 0);
            break;
        }
        default:
            break;  // colours, modes, reports: nothing drawn
    }
}

void ConsoleScreen::scrollUp(int top, int bottom) {
    for (int r = top; r < bottom; ++r)
        m_cells[static_cast<std::size_t>(r)] = m_cells[static_cast<std::size_t>(r + 1)];
    clearRow(bottom, 0, m_columns);
}

void ConsoleScreen::scrollDown(int top, int bottom) {
    for (int r = bottom; r > top; --r)
        m_cells[static_cast<std::size_t>(r)] = m_cells[static_cast<std::size_t>(r - 1)];
    clearRow(top, 0, m_columns);
}

void ConsoleScreen::lineFeed() {
    m_wrapPending = false;
    if (m_row == m_bottom)
        scrollUp(m_top, m_bottom);
    else if (m_row < m_rows - 1)
        ++m_row;
}

void ConsoleScreen::reverseLineFeed() {
    m_wrapPending = false;
    if (m_row == m_top)
        scrollDown(m_top, m_bottom);
    else if (m_row > 0)
        --m_row;
}

std::string ConsoleScreen::row(int index) const {
    if (index < 0 || index >= m_rows) return {};
    std::string r = m_cells[static_cast<std::size_t>(index)];
    r.erase(r.find_last_not_of(' ') + 1);
    return r;
}

std::string ConsoleScreen::text() const {
    std::string all;
    int lastNonEmpty = -1;
    for (int r = 0; r < m_rows; ++r)
        if (!row(r).empty()) lastNonEmpty = r;
    for (int r = 0; r <= lastNonEmpty; ++r) {
        if (r > 0) all += '\n';
        all += row(r);
    }
    return all;
}

// ---- PtyConsole ---------------------------------------------------------------------------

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

    const std::vector<std::string> env = childEnvironment(m_options.environment);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const char* argv[] = {"sh", "-c", commandLine.c_str(), nullptr};

    winsize size{};
    size.ws_row = static_cast<unsigned short>(m_options.rows);
    size.ws_col = static_cast<unsigned short>(m_options.columns);
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        session.exitStatus = 127;
        m_sessions.push_back(session);
        return 127;
    }
    if (pid == 0) {
        if (::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
        ::execve("/bin/sh", const_cast<char* const*>(argv), envp.data());
        ::_exit(127);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);

    ConsoleScreen screen(m_options.rows, m_options.columns);
    const auto patience = std::chrono::milliseconds(m_options.patienceMs);
    auto deadline = Clock::now() + patience;
    bool drawnSinceKeys = false;
    bool masterOpen = true;
    int waitStatus = 0;
    bool ended = false;

    // Reads whatever the program has drawn; false once the terminal is gone.
    const auto drain = [&] {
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
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    };
    // Types the next step's keys when its screen is there.
    const auto playSteps = [&] {
        while (m_nextStep < m_steps.size()) {
            const ConsoleStep& step = m_steps[m_nextStep];
            if (!step.waitFor.empty() && !(drawnSinceKeys && screen.shows(step.waitFor))) return;
            writeAll(master, step.keys);
            drawnSinceKeys = false;
            ++m_nextStep;
            ++session.stepsDone;
            deadline = Clock::now() + patience;
        }
    };

    while (!ended) {
        if (masterOpen) {
            pollfd fds{master, POLLIN, 0};
            ::poll(&fds, 1, 20);
            masterOpen = drain();
        } else {
            ::usleep(20000);
        }
        playSteps();
        // The command has ended when its shell has: a process it left behind may keep the
        // terminal open, as a console window's program may outlive the command.
        const pid_t done = ::waitpid(pid, &waitStatus, WNOHANG);
        if (done == pid) {
            if (masterOpen) drain();
            ended = true;
        } else if (Clock::now() > deadline) {
            session.closedByUser = true;
            ::kill(-pid, SIGKILL);  // the window closes: its session goes with it
            while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
            }
            ended = true;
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
