/*
 * Moves the clipboard text from an ending process into a second copy of the same executable.
 * handOverToKeeper starts that copy with two pipes: the text goes in on its standard input, and
 * "ok" comes back on its standard output. In the copy, runClipboardKeeper reads to end of file,
 * claims the selection, answers, then serves readers through onSend until onCancelled sets the
 * flag its loop watches. The parent must close its write end, or the copy would never stop
 * reading.
 */
#include "platform/wayland/wl_clipboard_keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/wayland/wl_connection.h"
#include "wlr-data-control-unstable-v1-client.h"

extern char** environ;

namespace wldesk {

namespace {

constexpr char kFlag[] = "--keep-clipboard";
constexpr int kTakeOverWaitMs = 2000;
constexpr const char* kTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"};

struct Keeper {
    std::string text;
    bool cancelled = false;
};

void onSend(void* data, zwlr_data_control_source_v1*, const char*, int32_t fd) {
    const std::string& text = static_cast<Keeper*>(data)->text;
    // One reader at a time, written whole: the keeper has nothing else to do.
    std::size_t offset = 0;
    // A write may take only part of the text, so the loop goes on from offset; closing the
    // descriptor afterwards tells the reader that the text is complete.
    while (offset < text.size()) {
        const ssize_t n = write(fd, text.data() + offset, text.size() - offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        offset += static_cast<std::size_t>(n);
    }
    close(fd);
}
void onCancelled(void* data, zwlr_data_control_source_v1*) {
    static_cast<Keeper*>(data)->cancelled = true;
}
const zwlr_data_control_source_v1_listener kSourceListener{onSend, onCancelled};

}  // namespace

bool wantsClipboardKeeper(int argc, char** argv) {
    return argc == 2 && std::strcmp(argv[1], kFlag) == 0;
}

int runClipboardKeeper() {
    // A reader that closes its pipe early must make write fail in onSend, not end the keeper with
    // SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    setsid();  // the session's end, not the terminal's, ends it
    Keeper keeper;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        keeper.text.append(buffer, static_cast<std::size_t>(n));
    }
    WlConnection connection;
    if (!connection.connect()) return 1;
    auto* manager = static_cast<zwlr_data_control_manager_v1*>(
        connection.bind(&zwlr_data_control_manager_v1_interface, 1));
    if (!manager || !connection.seat()) return 1;
    zwlr_data_control_device_v1* device =
        zwlr_data_control_manager_v1_get_data_device(manager, connection.seat());
    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(manager);
    zwlr_data_control_source_v1_add_listener(source, &kSourceListener, &keeper);
    for (const char* type : kTypes) zwlr_data_control_source_v1_offer(source, type);
    zwlr_data_control_device_v1_set_selection(device, source);
    // The requests above are only queued until here; the round trip makes sure the compositor has
    // handled them before the answer goes out.
    if (!connection.roundtrip()) return 1;
    // Owned: the program may end now.
    if (write(STDOUT_FILENO, "ok\n", 3) != 3) {
        // Nobody waits any more; the keeper serves all the same.
    }
    close(STDOUT_FILENO);
    // A quiet minute ends one wait but leaves the connection whole, so the loop waits again; a
    // cancelled source or a broken connection ends it.
    while (!keeper.cancelled && !connection.broken())
        if (!connection.dispatchUntil([&] { return keeper.cancelled; }, 60000) && connection.broken()) break;
    return 0;
}

bool handOverToKeeper(const std::string& text) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    self[length] = '\0';
    int in[2], out[2];
    // Close-on-exec keeps the raw pipe ends out of the child; the dup2 actions below give it just
    // the two it needs. If it held a write end of its own input, it would never see end of file.
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    char* argv[] = {self, const_cast<char*>(kFlag), nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy closed, a keeper that exits early shows as end of file at once, not
    // after the full wait.
    close(out[1]);
    bool owned = false;
    if (spawned) {
        std::size_t offset = 0;
        while (offset < text.size()) {
            const ssize_t n = write(in[1], text.data() + offset, text.size() - offset);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            offset += static_cast<std::size_t>(n);
        }
        close(in[1]);
        in[1] = -1;
        pollfd p{out[0], POLLIN, 0};
        char answer[4] = {};
        owned = poll(&p, 1, kTakeOverWaitMs) > 0 && read(out[0], answer, 3) == 3 &&
                std::strcmp(answer, "ok\n") == 0;
    }
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    return owned;
}

}  // namespace wldesk
