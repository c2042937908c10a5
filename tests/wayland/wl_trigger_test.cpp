// The trigger command's two ends over a real socket in a private runtime folder: a request
// reaches the listener, a second listener is refused while one runs, and a peer that closes
// without answering is reported, never the end of the asking process.
#include "platform/wayland/wl_trigger.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/wl-trigger-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    }
    void TearDown() override {
        unlink(wldesk::triggerSocketPath("spelltest").c_str());
        rmdir(m_folder.c_str());
    }
    std::string m_folder;
};

// Runs the main context until `done` holds, at most about 3 s.
bool iterateUntil(const std::atomic<bool>& done) {
    for (int i = 0; i < 3000 && !done; ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(1000);
    }
    return done;
}

TEST_F(TriggerTest, ARequestReachesTheListenerOverAPrivateSocket) {
    wldesk::WlTriggerServer server;
    int checks = 0;
    ASSERT_TRUE(server.listen("spelltest", [&] { ++checks; }));
    const std::string path = wldesk::triggerSocketPath("spelltest");
    EXPECT_EQ(path, m_folder + "/spelltest-wayland-test.sock");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::atomic<bool> done{false};
    int result = -1;
    std::thread asker([&] {
        result = wldesk::sendTrigger("spelltest");
        done = true;
    });
    const bool answered = iterateUntil(done);
    asker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(checks, 1);

    wldesk::WlTriggerServer second;
    EXPECT_FALSE(second.listen("spelltest", [] {})) << "a second listener took the running one's socket";
}

TEST_F(TriggerTest, NothingListeningIsReportedAsAFailure) {
    EXPECT_EQ(wldesk::sendTrigger("spelltest"), 1);
}

TEST_F(TriggerTest, APeerThatClosesAtOnceIsAFailureNotASignal) {
    // A listener that hangs up on every caller before reading, as one refusing another
    // user does; the asker's request then meets a closed socket.
    const std::string path = wldesk::triggerSocketPath("spelltest");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 64), 0);
    std::atomic<bool> stop{false};
    std::thread hangUp([&] {
        while (!stop) {
            const int peer = accept(listener, nullptr, nullptr);
            if (peer >= 0) {
                shutdown(peer, SHUT_RDWR);
                close(peer);
            }
        }
    });
    for (int i = 0; i < 200; ++i) ASSERT_EQ(wldesk::sendTrigger("spelltest"), 1) << "attempt " << i;
    stop = true;
    const int wake = socket(AF_UNIX, SOCK_STREAM, 0);
    connect(wake, reinterpret_cast<sockaddr*>(&address), sizeof address);
    hangUp.join();
    close(wake);
    close(listener);
}

}  // namespace
