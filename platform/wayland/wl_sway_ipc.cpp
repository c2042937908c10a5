#include "platform/wayland/wl_sway_ipc.h"

#include <glib-unix.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace wldesk {

namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kSubscribe = 2;
constexpr int kReplyTimeoutMs = 2000;

bool readAll(int fd, char* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, kReplyTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// sway answers a command list with one object per command: all must say success.
bool allSucceeded(const std::string& reply) {
    return reply.find("\"success\": false") == std::string::npos &&
           reply.find("\"success\":false") == std::string::npos &&
           reply.find("\"success\"") != std::string::npos;
}

}  // namespace

WlSwayIpc::~WlSwayIpc() {
    if (m_watch) g_source_remove(m_watch);
    if (m_events >= 0) close(m_events);
    if (m_commands >= 0) close(m_commands);
}

int WlSwayIpc::openSocket() {
    const char* path = std::getenv("SWAYSOCK");
    if (!path || !*path) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) return -1;
    std::strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WlSwayIpc::connect() {
    m_commands = openSocket();
    return m_commands >= 0;
}

bool WlSwayIpc::send(int fd, std::uint32_t type, const std::string& payload) {
    std::string message(kMagic, sizeof kMagic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(reinterpret_cast<const char*>(&type), 4);
    message += payload;
    std::size_t sent = 0;
    while (sent < message.size()) {
        // A sway that went away closed the socket: an error to answer, not a signal that ends us.
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool WlSwayIpc::receive(int fd, std::uint32_t& type, std::string& payload) {
    char header[14];
    if (!readAll(fd, header, sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
    std::uint32_t length = 0;
    std::memcpy(&length, header + 6, 4);
    std::memcpy(&type, header + 10, 4);
    payload.assign(length, '\0');
    return readAll(fd, payload.data(), length);
}

bool WlSwayIpc::runCommand(const std::string& command) {
    if (m_commands < 0) return false;
    std::uint32_t type = 0;
    std::string reply;
    if (!send(m_commands, kRunCommand, command) || !receive(m_commands, type, reply) || type != kRunCommand) {
        // Gone, or no longer speaking sway's protocol: not asked again.
        close(m_commands);
        m_commands = -1;
        return false;
    }
    return allSucceeded(reply);
}

bool WlSwayIpc::subscribeBindings(std::function<void(const std::string&)> handler) {
    if (m_events < 0) m_events = openSocket();
    if (m_events < 0 || !send(m_events, kSubscribe, "[\"binding\"]")) return false;
    std::uint32_t type = 0;
    std::string reply;
    if (!receive(m_events, type, reply) || type != kSubscribe || !allSucceeded(reply)) return false;
    m_handler = std::move(handler);
    if (!m_watch) m_watch = g_unix_fd_add(m_events, G_IO_IN, &WlSwayIpc::eventsReady, this);
    return true;
}

gboolean WlSwayIpc::eventsReady(gint fd, GIOCondition condition, gpointer data) {
    auto* self = static_cast<WlSwayIpc*>(data);
    std::uint32_t type = 0;
    std::string payload;
    if ((condition & (G_IO_ERR | G_IO_HUP)) || !receive(fd, type, payload)) {
        // sway went away: no more presses will come.
        self->m_watch = 0;
        return G_SOURCE_REMOVE;
    }
    if (type == kBindingEvent && self->m_handler) self->m_handler(payload);
    return G_SOURCE_CONTINUE;
}

}  // namespace wldesk
