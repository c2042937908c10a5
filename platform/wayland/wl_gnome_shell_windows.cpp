/*
 * Reads the shell's window list and focus over the session bus and asks it to bring a window
 * forward. start() makes the connection the queries depend on: it checks that the bus name has an
 * owner, probes the interface and then subscribes to "Changed". Queries go through call(), a
 * blocking request that yields null on failure, which its callers turn into 0, false or an empty
 * list. A change signal passes no data on, so a listener learns only that something changed and
 * has to query again.
 */
#include "platform/wayland/wl_gnome_shell_windows.h"

namespace wldesk {

namespace {

// The shell answers from its main loop: a busy shell (an animation) takes a few ms.
constexpr int kCallTimeoutMs = 1000;

}  // namespace

// The program's name is one element of the bus name: "vorlix" gives
// "com.example.vorlix.vorlix.Windows".
std::string WlGnomeShellWindows::busName(const std::string& program) {
    return "com.example.vorlix." + program + ".Windows";
}

std::string WlGnomeShellWindows::objectPath(const std::string& program) {
    return "/com/example/vorlix/" + program + "/Windows";
}

std::string WlGnomeShellWindows::uuid(const std::string& program) {
    return program + "-windows@vorlix.example.com";
}

WlGnomeShellWindows::WlGnomeShellWindows(std::string program)
    : m_program(std::move(program)), m_busName(busName(m_program)), m_path(objectPath(m_program)) {}

WlGnomeShellWindows::~WlGnomeShellWindows() {
    // Unsubscribing comes first: it needs the connection, and the subscription holds a bare
    // pointer to this object.
    if (m_subscription) g_dbus_connection_signal_unsubscribe(m_bus, m_subscription);
    if (m_bus) g_object_unref(m_bus);
}

bool WlGnomeShellWindows::offered(GDBusConnection* bus, const std::string& program) {
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", busName(program).c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, nullptr);
    if (!reply) return false;
    gboolean has = FALSE;
    g_variant_get(reply, "(b)", &has);
    g_variant_unref(reply);
    return has;
}

// Can be repeated: a live subscription returns true at once, and a failed attempt keeps its
// connection for the next one.
bool WlGnomeShellWindows::start() {
    if (m_subscription) return true;
    if (!m_bus) m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!m_bus || !offered(m_bus, m_program)) return false;
    // An extension that answers with another interface (an older one) is not taken.
    GVariant* probe = call("Focused", nullptr, "(t)");
    if (!probe) return false;
    g_variant_unref(probe);
    m_subscription =
        g_dbus_connection_signal_subscribe(m_bus, m_busName.c_str(), kInterface, "Changed", m_path.c_str(),
                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onSignal, this, nullptr);
    return m_subscription != 0;
}

GVariant* WlGnomeShellWindows::call(const char* method, GVariant* args, const char* replyType) const {
    if (!m_bus) {
        // The arguments arrive as a floating reference that the D-Bus call would have consumed;
        // sinking and dropping it here keeps them from leaking.
        if (args) g_variant_unref(g_variant_ref_sink(args));
        return nullptr;
    }
    return g_dbus_connection_call_sync(m_bus, m_busName.c_str(), m_path.c_str(), kInterface, method, args,
                                       G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                       kCallTimeoutMs, nullptr, nullptr);
}

std::uint64_t WlGnomeShellWindows::active() const {
    GVariant* reply = call("Focused", nullptr, "(t)");
    if (!reply) return 0;
    guint64 id = 0;
    g_variant_get(reply, "(t)", &id);
    g_variant_unref(reply);
    return id;
}

bool WlGnomeShellWindows::activate(std::uint64_t id) {
    // 0 stands for no window, as in active(), so it is not sent to the shell.
    if (id == 0) return false;
    GVariant* reply = call("Activate", g_variant_new("(t)", static_cast<guint64>(id)), "(b)");
    if (!reply) return false;
    gboolean done = FALSE;
    g_variant_get(reply, "(b)", &done);
    g_variant_unref(reply);
    return done;
}

std::vector<WlToplevelList::Toplevel> WlGnomeShellWindows::toplevels() const {
    std::vector<Toplevel> list;
    GVariant* reply = call("Windows", nullptr, "(a(tssu))");
    if (!reply) return list;
    // Reading the array this way allocates an iterator, which is freed below. The &s strings are
    // borrowed from the reply's data, so the reply is released only after the loop.
    GVariantIter* it = nullptr;
    g_variant_get(reply, "(a(tssu))", &it);
    guint64 id = 0;
    const gchar* title = nullptr;
    const gchar* appId = nullptr;
    guint32 pid = 0;
    while (g_variant_iter_next(it, "(t&s&su)", &id, &title, &appId, &pid))
        if (id != 0) list.push_back({id, title, appId, pid});
    g_variant_iter_free(it);
    g_variant_unref(reply);
    return list;
}

void WlGnomeShellWindows::onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                   GVariant*, gpointer data) {
    auto* self = static_cast<WlGnomeShellWindows*>(data);
    if (self->m_changed) self->m_changed();
}

}  // namespace wldesk
