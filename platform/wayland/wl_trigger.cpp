#include "platform/wayland/wl_trigger.h"

#include <glib-unix.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wldesk {

namespace {

constexpr char kRequest[] = "check\n";
constexpr char kAnswer[] = "ok\n";
constexpr int kAnswerWaitMs = 3000;

bool addressFor(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int connectTo(const std::string& path) {
    sockaddr_un address{};
    if (!addressFor(path, address)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string triggerSocketPath(const std::string& programName) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    // One per display, so two sessions of one user keep theirs apart.
    const char* display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display && *display && !std::strchr(display, '/') ? display : "default";
    return std::string(runtime) + "/" + programName + "-" + name + ".sock";
}

bool wantsTrigger(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check") == 0) return true;
    return false;
}

int sendTrigger(const std::string& programName) {
    const std::string path = triggerSocketPath(programName);
    if (path.empty()) {
        std::fprintf(stderr, "%s --check: XDG_RUNTIME_DIR is not set, so the running %s cannot be found.\n",
                     programName.c_str(), programName.c_str());
        return 1;
    }
    const int fd = connectTo(path);
    if (fd < 0) {
        std::fprintf(stderr,
                     "%s --check: no running %s in this session (nothing listens on %s). Start it first.\n",
                     programName.c_str(), programName.c_str(), path.c_str());
        return 1;
    }
    // A peer that refuses closes at once: that is an answer, not a signal that ends us.
    bool ok =
        send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRequest - 1);
    char answer[8] = {};
    if (ok) {
        pollfd p{fd, POLLIN, 0};
        ok = poll(&p, 1, kAnswerWaitMs) > 0 && read(fd, answer, sizeof answer - 1) > 0 &&
             std::strcmp(answer, kAnswer) == 0;
    }
    close(fd);
    if (!ok) {
        std::fprintf(stderr, "%s --check: the running %s did not take the request.\n", programName.c_str(),
                     programName.c_str());
        return 1;
    }
    return 0;
}

WlTriggerServer::~WlTriggerServer() {
    if (m_watch) g_source_remove(m_watch);
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_path.c_str());
    }
}

bool WlTriggerServer::listen(const std::string& programName, std::function<void()> onCheck) {
    m_path = triggerSocketPath(programName);
    sockaddr_un address{};
    if (!addressFor(m_path, address)) return false;
    // A socket that answers belongs to a running instance; one that does not is left over.
    if (const int other = connectTo(m_path); other >= 0) {
        close(other);
        m_path.clear();
        return false;
    }
    unlink(m_path.c_str());
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0) return false;
    // Made private before it is reachable: no moment at which another user could connect.
    const mode_t previous = umask(0177);
    const bool bound = bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound || chmod(m_path.c_str(), 0600) != 0 || ::listen(m_fd, 4) != 0) {
        close(m_fd);
        m_fd = -1;
        if (bound) unlink(m_path.c_str());
        return false;
    }
    m_onCheck = std::move(onCheck);
    m_watch = g_unix_fd_add(m_fd, G_IO_IN, &WlTriggerServer::accepted, this);
    return true;
}

gboolean WlTriggerServer::accepted(gint fd, GIOCondition, gpointer data) {
    auto* self = static_cast<WlTriggerServer*>(data);
    const int peer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return G_SOURCE_CONTINUE;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const bool sameUser =
        getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
    char request[16] = {};
    bool heard = false;
    if (sameUser) {
        pollfd p{peer, POLLIN, 0};
        // A request is one short line sent at once; a silent peer cannot hold the program.
        heard = poll(&p, 1, 1000) > 0 && read(peer, request, sizeof request - 1) > 0 &&
                std::strcmp(request, kRequest) == 0;
    }
    if (heard) {
        if (send(peer, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL) < 0) {
            // The asker left; the request still counts.
        }
        close(peer);
        if (self->m_onCheck) self->m_onCheck();
        return G_SOURCE_CONTINUE;
    }
    close(peer);
    return G_SOURCE_CONTINUE;
}

}  // namespace wldesk
