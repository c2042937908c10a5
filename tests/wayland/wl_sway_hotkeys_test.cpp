// The sway hotkey over a real IPC socket whose sway refuses or is gone: a stand-in server
// answers the subscription and then refuses `bindsym`, or closes the connection. The hotkey
// is then not available (the main window says so and names the trigger command), the program
// lives on (no SIGPIPE from the closed socket), and the registration stays for the trigger.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/wayland/wl_hotkeys.h"

namespace {

enum class Sway { refuses, leaves };

bool readAll(int fd, void* out, std::size_t size) {
    auto* p = static_cast<char*>(out);
    while (size) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void answer(int fd, std::uint32_t type, const std::string& payload) {
    std::string message = "i3-ipc";
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(reinterpret_cast<const char*>(&type), 4);
    message += payload;
    ASSERT_EQ(write(fd, message.data(), message.size()), static_cast<ssize_t>(message.size()));
}

// Serves one connection: subscriptions succeed; a command is refused, or the connection is
// closed unanswered.
void serveOne(int peer, Sway sway) {
    char header[14];
    while (readAll(peer, header, sizeof header)) {
        std::uint32_t length = 0, type = 0;
        std::memcpy(&length, header + 6, 4);
        std::memcpy(&type, header + 10, 4);
        std::string payload(length, '\0');
        if (!readAll(peer, payload.data(), length)) break;
        if (type == 2) {
            answer(peer, 2, "{\"success\": true}");
            continue;
        }
        if (sway == Sway::leaves) break;
        answer(peer, 0, "[{\"success\": false, \"parse_error\": false, \"error\": \"refused\"}]");
    }
    close(peer);
}

// The program opens two connections: commands, then events.
void serve(int listener, Sway sway) {
    std::vector<std::thread> peers;
    for (int i = 0; i < 2; ++i) {
        const int peer = accept(listener, nullptr, nullptr);
        if (peer < 0) break;
        peers.emplace_back(serveOne, peer, sway);
    }
    for (std::thread& t : peers) t.join();
}

// The stand-in sway on a socket in a folder of its own, SWAYSOCK naming it; its end joins
// the server whatever the test asserted.
struct StandInSway {
    explicit StandInSway(Sway sway) {
        char name[] = "/tmp/wl-sway-test-XXXXXX";
        if (!mkdtemp(name)) return;
        folder = name;
        path = folder + "/sway-ipc.sock";
        listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 4) != 0)
            return;
        server = std::thread(serve, listener, sway);
        setenv("SWAYSOCK", path.c_str(), 1);
    }
    ~StandInSway() {
        shutdown(listener, SHUT_RDWR);
        close(listener);
        if (server.joinable()) server.join();
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
    std::string folder, path;
    int listener = -1;
    std::thread server;
};

class SwayHotkeysTest : public ::testing::TestWithParam<Sway> {};

TEST_P(SwayHotkeysTest, ARefusedOrLostBindingIsUnavailableAndTheTriggerStillStandsForIt) {
    StandInSway sway(GetParam());
    ASSERT_TRUE(sway.server.joinable());
    {
        gtkdesk::GtkCore core;
        wldesk::WlSwayIpc ipc;
        ASSERT_TRUE(ipc.connect());
        wldesk::WlSwayHotkeys hotkeys(core, ipc, "spelltest");
        ASSERT_TRUE(hotkeys.start());
        const platform::WindowHandle window{0x10};
        EXPECT_EQ(hotkeys.registerHotKey(window, 7, platform::mod::win, 'Z'),
                  platform::HotkeyRegistration::unavailable);
        platform::WindowHandle got;
        int id = 0;
        unsigned modifiers = 0;
        int virtualKey = 0;
        ASSERT_TRUE(hotkeys.firstRegistration(got, id, modifiers, virtualKey));
        EXPECT_EQ(got, window);
        EXPECT_EQ(id, 7);
        EXPECT_EQ(virtualKey, 'Z');
        // A change of the hotkey: the old one goes, the new one is kept the same way.
        EXPECT_TRUE(hotkeys.unregisterHotKey(window, 7));
        EXPECT_EQ(hotkeys.registerHotKey(window, 7, platform::mod::control, 'F'),
                  platform::HotkeyRegistration::unavailable);
        ASSERT_TRUE(hotkeys.firstRegistration(got, id, modifiers, virtualKey));
        EXPECT_EQ(virtualKey, 'F');
    }
}

INSTANTIATE_TEST_SUITE_P(Sway, SwayHotkeysTest, ::testing::Values(Sway::refuses, Sway::leaves),
                         [](const auto& param) {
                             return param.param == Sway::refuses ? "Refuses" : "Leaves";
                         });

}  // namespace
