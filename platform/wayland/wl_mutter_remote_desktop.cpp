/*
 * Gives the program keys and clipboard access on GNOME through one session of Mutter's
 * RemoteDesktop bus service. start() creates the session, listens for its signals, starts it and
 * enables the clipboard; key(), read() and offer() refuse until that has succeeded. Requests on
 * the session go through the blocking call(), except key events, which are sent without waiting.
 * Signals arrive in onSignal(), which refreshes the offered types, hands the stored text to a
 * client that asks, or ends the session, after which those three refuse again.
 */
#include "platform/wayland/wl_mutter_remote_desktop.h"

#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/gtk/gtk_timing.h"

namespace wldesk {

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kPath = "/org/gnome/Mutter/RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr int kCallTimeoutMs = 3000;
// Limits one wait for the reader, not the whole text: a reader that keeps taking data may need
// longer in all.
constexpr unsigned kServeTimeoutMs = 2000;
constexpr std::uint32_t kSettleKey = 42;  // KEY_LEFTSHIFT
constexpr unsigned kSettleMs = 100;

// The text types the session offers when it owns the selection.
constexpr const char* kServedTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING",
                                        "TEXT"};

// Walks the same list that offer() announces, so the two cannot drift apart. A type added to the
// list is served the bytes of m_served as they are, without conversion.
bool isServedType(const char* type) {
    for (const char* t : kServedTypes)
        if (g_strcmp0(t, type) == 0) return true;
    return false;
}

// Writes all of `data`, waiting at most `timeoutMs` for the reader between chunks.
bool writeAll(int fd, const std::string& data, unsigned timeoutMs) {
    // Non-blocking, so that a reader that stops reading cannot hold the GUI thread.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::size_t done = 0;
    // One write may take only part of the text: if the first takes 65536 of 100000 bytes, the next
    // starts there with 34464 to go. Empty text skips the loop and counts as written.
    while (done < data.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(timeoutMs)) <= 0) return false;
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Without a session bus m_bus stays null; offered() then answers false, so start() fails with a
// message and the other calls stop at m_started.
WlMutterRemoteDesktop::WlMutterRemoteDesktop() {
    m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

// Stop goes first, as it needs the connection. The subscription and the name watch hold a bare
// pointer to this object, so both must end before it does.
WlMutterRemoteDesktop::~WlMutterRemoteDesktop() {
    if (m_started) {
        if (GVariant* r = call("Stop", nullptr, nullptr)) g_variant_unref(r);
    }
    if (m_subscription) g_dbus_connection_signal_unsubscribe(m_bus, m_subscription);
    if (m_watch) g_bus_unwatch_name(m_watch);
    if (m_bus) g_object_unref(m_bus);
}

bool WlMutterRemoteDesktop::offered(GDBusConnection* bus) {
    if (!bus) return false;
    // Asks the bus itself, not the service, so the question cannot start it. A failed call counts
    // as not offered.
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", kService), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
    if (!reply) return false;
    gboolean has = FALSE;
    g_variant_get(reply, "(b)", &has);
    g_variant_unref(reply);
    return has;
}

// Makes one blocking call on the object at m_session, which must be set by then. Floating `args`
// are consumed, and the caller unrefs the reply; null means failure, with the reason in m_error. A
// null `replyType` accepts a reply of any type.
GVariant* WlMutterRemoteDesktop::call(const char* method, GVariant* args, const char* replyType,
                                      GUnixFDList** fdsOut) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        m_bus, kService, m_session.c_str(), kSessionInterface, method, args,
        replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
        nullptr, fdsOut, nullptr, &error);
    if (!reply) {
        m_error = std::string("GNOME's remote desktop session refused ") + method + ": " +
                  (error ? error->message : "no answer");
        if (error) g_error_free(error);
    }
    return reply;
}

bool WlMutterRemoteDesktop::start() {
    m_error.clear();
    if (m_started) return true;
    if (!offered(m_bus)) {
        m_error = "GNOME's remote desktop service (org.gnome.Mutter.RemoteDesktop) is not running.";
        return false;
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        m_bus, kService, kPath, "org.gnome.Mutter.RemoteDesktop", "CreateSession", nullptr,
        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        m_error =
            std::string("GNOME refused a remote desktop session: ") + (error ? error->message : "no answer");
        if (error) g_error_free(error);
        return false;
    }
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    // `path` points into the reply, so it is copied before the unref.
    m_session = path;
    g_variant_unref(reply);
    // Subscribed before Start, so that no owner change after it is missed.
    m_subscription =
        g_dbus_connection_signal_subscribe(m_bus, kService, kSessionInterface, nullptr, m_session.c_str(),
                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onSignal, this, nullptr);
    // Covers a mutter that goes away without sending Closed.
    m_watch = g_bus_watch_name_on_connection(m_bus, kService, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                             &onVanished, this, nullptr);
    GVariant* started = call("Start", nullptr, nullptr);
    if (!started) return false;
    g_variant_unref(started);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    GVariant* enabled = call("EnableClipboard", g_variant_new("(a{sv})", &options), nullptr);
    if (!enabled) {
        // The session already runs here, and the destructor stops it only when m_started is set,
        // so it is stopped on the spot.
        if (GVariant* r = call("Stop", nullptr, nullptr)) g_variant_unref(r);
        return false;
    }
    g_variant_unref(enabled);
    // Must come before the Shift tap, because key() refuses while this is false.
    m_started = true;
    // Mutter makes the session's virtual keyboard on its input thread at the first event
    // and drops what comes before it is ready: a Shift tap makes it, so that the first
    // Control+C is not lost. Nothing on the bus tells when it is ready, so the next key
    // waits for what is left of a short time; the program starts up meanwhile.
    key(kSettleKey, true);
    key(kSettleKey, false);
    // Set after the tap, so that the tap itself goes out at once. The clock counts microseconds:
    // 100 ms become 100000.
    m_keysFrom = g_get_monotonic_time() + gint64{kSettleMs} * 1000;
    return true;
}

bool WlMutterRemoteDesktop::key(std::uint32_t evdevCode, bool down) {
    if (!m_started) return false;
    // Sleeps on the calling thread: a key asked for 30 ms after the tap waits about 70 ms, one
    // asked for after 100 ms not at all.
    if (const gint64 early = m_keysFrom - g_get_monotonic_time(); early > 0)
        g_usleep(static_cast<gulong>(early));
    // Sent without waiting for mutter's answer, which only says that the event was queued for
    // its input thread: the calls keep their order on the one connection, and a session that
    // went away says so by its Closed signal.
    g_dbus_connection_call(m_bus, kService, m_session.c_str(), kSessionInterface, "NotifyKeyboardKeycode",
                           g_variant_new("(ub)", evdevCode, down), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                           -1, nullptr, nullptr, nullptr);
    return true;
}

// Gets a descriptor for the selection's data from mutter and reads it to the end. Only end of file
// counts as success; what a timeout or an error cut short is dropped, so the caller does not
// mistake half a text for the whole.
std::optional<std::string> WlMutterRemoteDesktop::read(const std::string& mimeType, unsigned timeoutMs) {
    if (!m_started) return std::nullopt;
    GUnixFDList* fds = nullptr;
    GVariant* reply = call("SelectionRead", g_variant_new("(s)", mimeType.c_str()), "(h)", &fds);
    if (!reply) return std::nullopt;
    gint32 index = -1;
    g_variant_get(reply, "(h)", &index);
    g_variant_unref(reply);
    // The reply holds an index into the list, not a descriptor. g_unix_fd_list_get() returns a
    // duplicate that the caller owns, so it outlives the list and is closed below.
    const int fd = fds ? g_unix_fd_list_get(fds, index, nullptr) : -1;
    if (fds) g_object_unref(fds);
    if (fd < 0) {
        m_error = "GNOME gave no data for the clipboard.";
        return std::nullopt;
    }
    std::string data;
    const gint64 deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
    char buffer[65536];
    bool complete = false;
    while (true) {
        // The deadline is for all the data, so each round waits only for what is left: with 500 ms
        // allowed and 200 used, at most 300. Less than a millisecond rounds down to 0 and ends the
        // loop.
        const gint64 left = (deadline - g_get_monotonic_time()) / 1000;
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (n == 0) {
            complete = true;
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (!complete) {
        m_error = "The program holding the clipboard did not answer in time.";
        return std::nullopt;
    }
    return data;
}

// Announces only the types; the text stays in m_served, from which transfer() writes it whenever a
// client asks. A later offer replaces it.
bool WlMutterRemoteDesktop::offer(const std::string& text) {
    if (!m_started) return false;
    m_served = text;
    GVariantBuilder types;
    g_variant_builder_init(&types, G_VARIANT_TYPE("as"));
    for (const char* t : kServedTypes) g_variant_builder_add(&types, "s", t);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "mime-types", g_variant_builder_end(&types));
    GVariant* r = call("SetSelection", g_variant_new("(a{sv})", &options), nullptr);
    if (!r) return false;
    g_variant_unref(r);
    return true;
}

void WlMutterRemoteDesktop::onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                     const gchar* signal, GVariant* params, gpointer data) {
    auto* self = static_cast<WlMutterRemoteDesktop*>(data);
    // The argument types are checked before unpacking, as g_variant_get() needs a format that fits
    // the value; a signal with other arguments is passed over.
    if (g_strcmp0(signal, "SelectionOwnerChanged") == 0 &&
        g_variant_is_of_type(params, G_VARIANT_TYPE("(a{sv})"))) {
        GVariant* options = g_variant_get_child_value(params, 0);
        self->ownerChanged(options);
        g_variant_unref(options);
    } else if (g_strcmp0(signal, "SelectionTransfer") == 0 &&
               g_variant_is_of_type(params, G_VARIANT_TYPE("(su)"))) {
        const gchar* type = nullptr;
        guint32 serial = 0;
        g_variant_get(params, "(&su)", &type, &serial);
        self->transfer(type, serial);
    } else if (g_strcmp0(signal, "Closed") == 0) {
        self->closed();
    }
}

void WlMutterRemoteDesktop::onVanished(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<WlMutterRemoteDesktop*>(data)->closed();
}

void WlMutterRemoteDesktop::ownerChanged(GVariant* options) {
    gboolean ours = FALSE;
    g_variant_lookup(options, "session-is-owner", "b", &ours);
    if (ours) return;
    // What the session serves stays as it is: mutter asks for it only while the session owns
    // the selection, and a notice from before an offer may still be on its way.
    m_types.clear();
    // Without a list of types m_types stays empty, which is how offeredTypes() reports that
    // nothing is offered; the callback still runs.
    GVariant* types = g_variant_lookup_value(options, "mime-types", nullptr);
    // Mutter 43 sends the list inside a one-element tuple.
    if (types && g_variant_is_of_type(types, G_VARIANT_TYPE("(as)"))) {
        GVariant* inner = g_variant_get_child_value(types, 0);
        // The child holds its own reference, so the tuple can go and the list takes its place.
        g_variant_unref(types);
        types = inner;
    }
    if (types && g_variant_is_of_type(types, G_VARIANT_TYPE("as"))) {
        const gsize n = g_variant_n_children(types);
        for (gsize i = 0; i < n; ++i) {
            const gchar* t = nullptr;
            g_variant_get_child(types, i, "&s", &t);
            m_types.emplace_back(t);
        }
    }
    if (types) g_variant_unref(types);
    if (m_ownerChanged) m_ownerChanged();
}

void WlMutterRemoteDesktop::transfer(const gchar* mimeType, guint32 serial) {
    bool ok = false;
    if (isServedType(mimeType)) {
        GUnixFDList* fds = nullptr;
        if (GVariant* reply = call("SelectionWrite", g_variant_new("(u)", serial), "(h)", &fds)) {
            gint32 index = -1;
            g_variant_get(reply, "(h)", &index);
            g_variant_unref(reply);
            const int fd = fds ? g_unix_fd_list_get(fds, index, nullptr) : -1;
            if (fd >= 0) {
                ok = writeAll(fd, m_served, kServeTimeoutMs);
                close(fd);
            }
        }
        if (fds) g_object_unref(fds);
    }
    // Sent after a failure or for an unknown type too, with `ok` false, so that mutter learns the
    // outcome for this serial. A descriptor that was opened is closed by now, which gives the
    // reader its end of file.
    if (GVariant* r = call("SelectionWriteDone", g_variant_new("(ub)", serial, ok), nullptr))
        g_variant_unref(r);
    if (ok) {
        gtkdesk::timingMark("clipboard-served");
        if (m_servedDone) m_servedDone(mimeType);
    }
}

// Reached by the Closed signal and by the service's name vanishing. The check lets only the first
// through, so m_closed runs once per session, and it also ignores a notice from before start() has
// finished.
void WlMutterRemoteDesktop::closed() {
    if (!m_started) return;
    m_started = false;
    m_error = "GNOME closed the remote desktop session.";
    if (m_closed) m_closed();
}

}  // namespace wldesk
