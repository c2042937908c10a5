#include "platform/gtk/gtk_runtime.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/gtk/gtk_run_folders.h"
#include "platform/gtk/gtk_terminal.h"
#include "platform/gtk/gtk_timing.h"

#ifndef SPELL_INSTALL_BINDIR
#define SPELL_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace gtkdesk {

namespace {

// A small file this process made: a regular file of ours, read without following a link.
std::string readOwnFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string s;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
        char buf[64];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) s.assign(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return s;
}

// In the terminal's process before it starts: it gets SIGTERM when this program ends in
// any way, kill -9 included, so no terminal with the user's text outlives it.
void dieWithParent(gpointer parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != static_cast<pid_t>(reinterpret_cast<std::intptr_t>(parent))) ::_exit(127);
}

// Shared with the child watch, which may outlive the wait for a terminal that lingers.
struct ChildWait {
    bool exited = false;
    bool abandoned = false;
};

void onChildExit(GPid pid, gint, gpointer data) {
    auto* wait = static_cast<ChildWait*>(data);
    g_spawn_close_pid(pid);
    if (wait->abandoned)
        delete wait;
    else
        wait->exited = true;
}

constexpr gint64 kTerminalCloseWaitUs = 2'000'000;

}  // namespace

bool isInstalledFolder(const std::string& folder, const std::string& programName) {
    for (const char* system : {"/usr/bin", "/usr/local/bin", "/bin", "/usr/games", "/usr/local/games",
                               "/usr/sbin", SPELL_INSTALL_BINDIR})
        if (folder == system) return true;
    if (folder.rfind("/opt/", 0) == 0 || folder.rfind("/usr/lib/", 0) == 0) return true;
    const std::string bin = "/bin";
    if (folder.size() > bin.size() && folder.compare(folder.size() - bin.size(), bin.size(), bin) == 0) {
        const std::string prefix = folder.substr(0, folder.size() - bin.size());
        if (access((prefix + "/share/applications/" + programName + ".desktop").c_str(), F_OK) == 0)
            return true;
    }
    return access(folder.c_str(), W_OK) != 0;
}

std::string GtkRuntime::executablePath() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

bool GtkRuntime::fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool GtkRuntime::setWorkingDirectory(const std::string& path) {
    return !path.empty() && chdir(path.c_str()) == 0;
}

std::string GtkRuntime::workingDirectory() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

void GtkRuntime::sleep(unsigned ms) {
    g_usleep(gulong{ms} * 1000);
}

std::string GtkRuntime::settingsPathFor(const std::string& besideExecutable) {
    const auto slash = besideExecutable.rfind('/');
    if (slash == std::string::npos) return besideExecutable;
    const std::string folder = slash == 0 ? "/" : besideExecutable.substr(0, slash);
    const std::string name = besideExecutable.substr(slash + 1);
    const auto dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    if (!isInstalledFolder(folder, base)) return besideExecutable;
    // Installed: each user's settings in the XDG config folder.
    const std::string dir = std::string(g_get_user_config_dir()) + "/" + base;
    g_mkdir_with_parents(dir.c_str(), 0700);
    return dir + "/" + name;
}

std::string GtkRuntime::userTempDirectory() {
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* v = std::getenv(var);
        struct stat st {};
        if (v && *v == '/' && ::stat(v, &st) == 0 && S_ISDIR(st.st_mode) && access(v, W_OK) == 0) {
            std::string dir = v;
            while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            return dir;
        }
    }
    return "/tmp";
}

bool GtkRuntime::endConsoleRun() {
    if (!m_console.running) return false;
    // The command's shell and what it runs (its process group), then the terminal.
    if (m_console.shell > 0) {
        ::kill(-static_cast<pid_t>(m_console.shell), SIGHUP);
        ::kill(static_cast<pid_t>(m_console.shell), SIGHUP);
    }
    if (m_console.terminal > 0) ::kill(static_cast<pid_t>(m_console.terminal), SIGTERM);
    return true;
}

int GtkRuntime::runConsoleCommand(const std::string& commandLine) {
    const std::string terminal = findTerminal();
    if (terminal.empty()) return 127;
    const std::string tag = std::string(g_get_prgname()) + "-console";
    if (m_consoleRuns++ == 0) removeAbandonedRunFolders(userTempDirectory(), tag);
    // The terminal's own exit status says nothing about the command: the shell inside
    // writes the command's status to a file, and its process id to another while it runs
    // (some terminals hand the command to a server and return at once). Both live in a
    // folder of this run's own, so no other user can plant or redirect them.
    const std::string folder = makeRunFolder(userTempDirectory(), tag);
    if (folder.empty()) return 127;
    const std::string statusFile = folder + "/status";
    const std::string pidFile = folder + "/pid";
    const std::string waitTitle = m_consoleTitle + " - press Enter to close";
    // noclobber: each file is created, never opened as it stands. The title is set from
    // inside as well, for a terminal that takes none on its command line. On a failure the
    // window stays until the user has read what the command said.
    const std::string script =
        "umask 077; set -C\necho $$ > \"$0/pid\"\nprintf '\\033]0;%s\\007' \"$1\"\n" + commandLine +
        "\nstatus=$?\n"
        "if [ $status -ne 0 ]; then\n"
        "  printf '\\033]0;%s\\007' \"$2\"\n"
        "  printf '\\nIt ended with exit status %s. Press Enter to close this window.' $status\n"
        "  read reply\n"
        "fi\n"
        "echo $status > \"$0/status.tmp\" && mv \"$0/status.tmp\" \"$0/status\"\n";
    const std::vector<std::string> args = terminalArguments(
        terminal, m_consoleTitle, {"/bin/sh", "-c", script, folder, m_consoleTitle, waitTitle});
    std::vector<gchar*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<gchar*>(a.c_str()));
    argv.push_back(nullptr);
    GPid pid = 0;
    auto removeFolder = [&] {
        for (const std::string& f : {statusFile, pidFile, folder + "/status.tmp"}) g_remove(f.c_str());
        removeRunFolder(folder);
    };
    const auto self = reinterpret_cast<gpointer>(static_cast<std::intptr_t>(::getpid()));
    // The terminal is the window the user works in next: an activation of one of ours still
    // waiting for the loop (the check's start asks for the main window) would restore it,
    // after the terminal has shown, and take the terminal's keyboard.
    m_core.dropDeferredActivation();
    timingMark("console-spawn");
    if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, &dieWithParent, self, &pid,
                       nullptr)) {
        removeFolder();
        return 127;
    }

    // The program's windows do not react meanwhile, as on Windows, but the main loop goes
    // on: the X connection stays alive and the clipboard we own is still served.
    Dispatcher::BlockedScope blocked(m_core.dispatcher);
    auto* wait = new ChildWait;
    g_child_watch_add(pid, onChildExit, wait);
    const guint tick = g_timeout_add(
        50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    m_console = {true, static_cast<long>(pid), 0};
    auto shellAlive = [&] {
        const std::string text = readOwnFile(pidFile);
        const long shell = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
        m_console.shell = shell;
        return shell > 0 && kill(static_cast<pid_t>(shell), 0) == 0;
    };
    while (!fileExists(statusFile)) {
        const bool alive = shellAlive();
        if (wait->exited && !alive) break;
        g_main_context_iteration(nullptr, TRUE);
    }
    m_console = {};
    timingMark("console-ended");
    // The terminal closes after its shell; one that stays open is left to the user.
    const gint64 closeBy = g_get_monotonic_time() + kTerminalCloseWaitUs;
    while (!wait->exited && g_get_monotonic_time() < closeBy) g_main_context_iteration(nullptr, TRUE);
    if (wait->exited)
        delete wait;
    else
        wait->abandoned = true;
    g_source_remove(tick);
    const std::string status = readOwnFile(statusFile);
    removeFolder();
    if (status.empty()) return 127;  // the command never ran to its end
    return static_cast<int>(std::strtol(status.c_str(), nullptr, 10));
}

}  // namespace gtkdesk
