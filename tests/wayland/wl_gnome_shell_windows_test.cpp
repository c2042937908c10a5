// The GNOME Shell extension's window list as the program uses it, on a real private session
// bus: a stand-in service exports the interface that the extension declares (read from its
// extension.js) under the extension's name, on a thread of its own, as the shell would. The
// shell itself is tested by the e2e test on headless gnome-shell.
#include "platform/wayland/wl_gnome_shell_windows.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

using wldesk::WlGnomeShellWindows;

// Tests the program's side of the window list over a real D-Bus connection. Each test gets a
// private session bus; StandInShell joins it from its own thread, exports the interface text cut
// out of extension.js and answers from a small window table. WlGnomeShellWindows then calls it as
// it would the shell, so a mismatch between the extension's declaration and the program's calls
// shows up here. Other tests compare that declaration and the built metadata with the names the
// class uses. A file that cannot be opened reads as empty text, which makes the later checks fail.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The <node> the extension exports.
std::string extensionInterface() {
    // The path is a macro set by the build.
    const std::string js = fileText(SPELL_SHELL_EXTENSION_JS);
    const auto from = js.find("<node>");
    const auto to = js.find("</node>");
    if (from == std::string::npos || to == std::string::npos) return {};
    return js.substr(from, to + 7 - from);
}

// The shell's side: windows by id, the focused one, activation moves the focus.
class StandInShell {
public:
    struct Window {
        std::string title, app;
        guint32 pid;
    };
    std::map<guint64, Window> windows{{7, {"notes.txt - gedit", "gedit", 4242}},
                                      {9, {"Checking Spelling", "vorlix", 99}}};
    // Atomic because the bus thread changes these while the test thread reads them.
    std::atomic<guint64> focused{7};
    std::atomic<int> activations{0};

    explicit StandInShell(const std::string& program) : m_program(program) {
        // The thread starts in the constructor's body, when the members declared after m_thread
        // are initialised too; run() writes to several of them. The wait then ensures that the
        // context, loop and bus are set before another method uses them.
        m_thread = std::thread([this] { run(); });
        while (!m_ready) g_usleep(1000);
    }
    ~StandInShell() { stop(); }
    void stop() {
        // Lets stop() be called twice: a test may stop the shell early, and the destructor calls
        // it again.
        if (!m_thread.joinable()) return;
        g_main_context_invoke(
            m_context,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop);
        m_thread.join();
    }
    // Only queues the signal and returns before it is sent, so the receiver has to wait for it.
    // Not to be called after stop(), which ends with the context released.
    void emitChanged() {
        g_main_context_invoke(
            m_context,
            [](gpointer self) -> gboolean {
                auto* s = static_cast<StandInShell*>(self);
                g_dbus_connection_emit_signal(s->m_bus, nullptr,
                                              WlGnomeShellWindows::objectPath(s->m_program).c_str(),
                                              WlGnomeShellWindows::kInterface, "Changed", nullptr, nullptr);
                return G_SOURCE_REMOVE;
            },
            this);
    }
    bool ok() const { return m_ok; }

private:
    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
        auto* s = static_cast<StandInShell*>(data);
        if (g_strcmp0(method, "Windows") == 0) {
            GVariantBuilder b;
            g_variant_builder_init(&b, G_VARIANT_TYPE("a(tssu)"));
            for (const auto& [id, w] : s->windows)
                g_variant_builder_add(&b, "(tssu)", id, w.title.c_str(), w.app.c_str(), w.pid);
            // Building the reply also uses up the builder, and returning the value finishes the
            // invocation, so neither is freed here.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(tssu))", &b));
        } else if (g_strcmp0(method, "Focused") == 0) {
            // The atomic is first read into a plain 64-bit value, as the "t" format takes exactly
            // that through the variable arguments.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(t)", guint64{s->focused}));
        } else {
            guint64 id = 0;
            g_variant_get(params, "(t)", &id);
            // An unlisted id is answered with false, and neither the focus nor the counter
            // changes.
            const bool known = s->windows.count(id) > 0;
            if (known) {
                s->focused = id;
                ++s->activations;
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", known));
        }
    }

    void run() {
        m_context = g_main_context_new();
        // Must precede the registration below: GDBus delivers an object's calls to the context
        // that was the thread's default when the object was registered.
        g_main_context_push_thread_default(m_context);
        m_loop = g_main_loop_new(m_context, FALSE);
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // A connection of its own, not the one g_bus_get_sync shares within the process. The
        // program's calls thus really cross the bus, and closing this connection does not close
        // the program's.
        m_bus = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_free(address);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(extensionInterface().c_str(), nullptr);
        static const GDBusInterfaceVTable vtable{&onCall, nullptr, nullptr, {}};
        guint registration = 0;
        // Each step depends on the one before, and a failure leaves registration at 0, so the name
        // is not requested either.
        if (m_bus && node && node->interfaces && node->interfaces[0])
            registration =
                g_dbus_connection_register_object(m_bus, WlGnomeShellWindows::objectPath(m_program).c_str(),
                                                  node->interfaces[0], &vtable, this, nullptr, nullptr);
        // The name is requested only after the object is registered, so a client that sees the
        // name finds the object behind it.
        GVariant* owned =
            registration ? g_dbus_connection_call_sync(
                               m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "RequestName",
                               g_variant_new("(su)", WlGnomeShellWindows::busName(m_program).c_str(), 4u),
                               G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr)
                         : nullptr;
        m_ok = owned != nullptr;
        if (owned) g_variant_unref(owned);
        // Set on failure as well, or the constructor would wait for ever. m_ok is written first so
        // that it is final once the wait ends.
        m_ready = true;
        g_main_loop_run(m_loop);
        if (registration) g_dbus_connection_unregister_object(m_bus, registration);
        if (node) g_dbus_node_info_unref(node);
        if (m_bus) {
            // Leaving the bus gives up the name, which is how the extension's disappearance looks
            // to the program.
            g_dbus_connection_close_sync(m_bus, nullptr, nullptr);
            g_object_unref(m_bus);
        }
        g_main_loop_unref(m_loop);
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }

    std::string m_program;
    std::thread m_thread;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    GDBusConnection* m_bus = nullptr;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_ok{false};
};

class GnomeShellWindows : public ::testing::Test {
protected:
    void SetUp() override {
        m_bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        // Starts the private bus daemon and points the session bus address of this process at it,
        // so it must run before anything connects.
        g_test_dbus_up(m_bus);
    }
    void TearDown() override {
        // Waits for the process's shared bus connection to be released, so that the next test does
        // not inherit one to a dead bus.
        g_test_dbus_down(m_bus);
        g_object_unref(m_bus);
    }
    GTestDBus* m_bus = nullptr;
};

TEST_F(GnomeShellWindows, ExtensionDeclaresTheInterfaceTheProgramCalls) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(extensionInterface().c_str(), nullptr);
    ASSERT_NE(node, nullptr);
    GDBusInterfaceInfo* info = g_dbus_node_info_lookup_interface(node, WlGnomeShellWindows::kInterface);
    ASSERT_NE(info, nullptr);
    // Nothing beyond the three calls and the change notice.
    int methods = 0;
    // The method array ends with a null entry and may itself be null when nothing is declared.
    for (GDBusMethodInfo** m = info->methods; m && *m; ++m) ++methods;
    EXPECT_EQ(methods, 3);
    EXPECT_NE(g_dbus_interface_info_lookup_method(info, "Activate"), nullptr);
    EXPECT_EQ(info->properties == nullptr || info->properties[0] == nullptr, true);
    g_dbus_node_info_unref(node);
}

TEST_F(GnomeShellWindows, BuiltMetadataNamesWhatTheProviderLooksFor) {
    for (const std::string program : {"vorlix", "quendra"}) {
        const std::string uuid = WlGnomeShellWindows::uuid(program);
        const std::string meta = fileText(std::string(SPELL_SHELL_BUILD_DIR) + "/" + uuid + "/metadata.json");
        // The search is for exact text, so the metadata must be written with one space after the
        // colon.
        EXPECT_NE(meta.find("\"uuid\": \"" + uuid + "\""), std::string::npos) << meta;
        EXPECT_NE(meta.find("\"bus-name\": \"" + WlGnomeShellWindows::busName(program) + "\""),
                  std::string::npos);
        EXPECT_NE(meta.find("\"object-path\": \"" + WlGnomeShellWindows::objectPath(program) + "\""),
                  std::string::npos);
        EXPECT_NE(meta.find("\"43\""), std::string::npos);
    }
}

TEST_F(GnomeShellWindows, WithoutTheExtensionNothingIsKnownAndNothingActivated) {
    WlGnomeShellWindows windows("vorlix");
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    EXPECT_FALSE(WlGnomeShellWindows::offered(bus, "vorlix"));
    // The shared connection is given back here, since TearDown waits for its last reference to go.
    g_object_unref(bus);
    EXPECT_FALSE(windows.start());
    EXPECT_EQ(windows.active(), 0u);
    EXPECT_TRUE(windows.toplevels().empty());
    EXPECT_FALSE(windows.activate(7));
}

TEST_F(GnomeShellWindows, FrontWindowListAndActivationThroughTheExtension) {
    StandInShell shell("vorlix");
    ASSERT_TRUE(shell.ok());
    // Another program's extension is not this one's.
    EXPECT_FALSE(WlGnomeShellWindows("quendra").start());
    WlGnomeShellWindows windows("vorlix");
    ASSERT_TRUE(windows.start());
    EXPECT_EQ(windows.active(), 7u);
    const auto gedit = windows.find(7);
    ASSERT_TRUE(gedit.has_value());
    EXPECT_EQ(gedit->title, "notes.txt - gedit");
    EXPECT_EQ(gedit->appId, "gedit");
    EXPECT_EQ(gedit->pid, 4242u);
    EXPECT_EQ(windows.toplevels().size(), 2u);

    EXPECT_TRUE(windows.activate(9));
    EXPECT_TRUE(windows.isActive(9));
    EXPECT_TRUE(windows.activate(7));
    EXPECT_TRUE(windows.isActive(7));
    EXPECT_EQ(shell.activations, 2);
    // An id the shell does not list is refused, and the focus stays.
    EXPECT_FALSE(windows.activate(12345));
    EXPECT_FALSE(windows.activate(0));
    EXPECT_EQ(windows.active(), 7u);
    EXPECT_EQ(shell.activations, 2);

    // The shell's change notice reaches the program's loop.
    bool changed = false;
    // A plain bool is enough: the callback runs on this thread, inside the iterations of the
    // default context below.
    windows.setChanged([&] { changed = true; });
    shell.emitChanged();
    // Gives the signal up to five seconds. The iterations do not block, so the time limit is
    // checked even if nothing arrives.
    const gint64 until = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!changed && g_get_monotonic_time() < until) g_main_context_iteration(nullptr, FALSE);
    EXPECT_TRUE(changed);

    // The extension goes away (disabled, the shell restarts): nothing is known any more.
    shell.stop();
    // The same object that worked before must now answer with 0, an empty list and false, not with
    // remembered windows.
    EXPECT_EQ(windows.active(), 0u);
    EXPECT_TRUE(windows.toplevels().empty());
    EXPECT_FALSE(windows.activate(7));
}

}  // namespace
