/*
 * Holds one key combination for one action in KDE's shortcut service and turns the service's press
 * and release signals into callbacks. bind() runs the steps in order: check that the service is
 * there, register the action, set the key, compare the answer with the key asked for, and
 * subscribe to the component's signals. Registration and subscription are done once and kept, so a
 * later bind() only sets the new key. A failed call leaves its reason in m_error, which the next
 * bind() clears.
 */
#include "platform/wayland/wl_kglobalaccel.h"

#include "platform/wayland/wl_qt_keys.h"

namespace wldesk {

namespace {

constexpr const char* kService = "org.kde.kglobalaccel";
constexpr const char* kPath = "/kglobalaccel";
constexpr const char* kInterface = "org.kde.KGlobalAccel";
constexpr const char* kComponentInterface = "org.kde.kglobalaccel.Component";
// Both the registered id and the filter in onSignal() use this name, so the two have to stay the
// same.
constexpr const char* kAction = "check";
constexpr const char* kActionFriendly = "Check spelling";
constexpr int kCallTimeoutMs = 3000;
// KGlobalAccel::SetShortcutFlag: SetPresent | NoAutoloading. The keys given are used as they
// are, not replaced by what KDE's settings file remembers for the action.
constexpr guint32 kSetFlags = 2 | 4;

}  // namespace

WlKGlobalAccel::WlKGlobalAccel(std::string component, std::string friendlyName)
    : m_component(std::move(component)), m_friendly(std::move(friendlyName)) {
    // Without a session bus m_bus stays null, and bind() then reports the service as unavailable.
    m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

// Only the signal subscription and the connection end here. The shortcut itself is cleared by
// unbind(), which the owner calls beforehand, as WlKdeHotkeys does in its destructor.
WlKGlobalAccel::~WlKGlobalAccel() {
    if (m_subscription) g_dbus_connection_signal_unsubscribe(m_bus, m_subscription);
    if (m_bus) g_object_unref(m_bus);
}

bool WlKGlobalAccel::offered(GDBusConnection* bus) {
    if (!bus) return false;
    // The question goes to the bus daemon, not to the service, so asking does not start it.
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

// The service knows an action by four strings: component, action, and the display name of each.
// The result is a floating reference that the enclosing g_variant_new takes over, so each message
// needs a fresh one.
GVariant* WlKGlobalAccel::actionId() const {
    const gchar* parts[] = {m_component.c_str(), kAction, m_friendly.c_str(), kActionFriendly};
    return g_variant_new_strv(parts, 4);
}

// Blocks until the answer or the timeout. The floating arguments are consumed either way; a reply
// belongs to the caller, who must unref it. A null replyType accepts an answer of any type.
GVariant* WlKGlobalAccel::call(const char* method, GVariant* args, const char* replyType) {
    GError* error = nullptr;
    // Never auto-started: a second kglobalaccel beside kwin's would hold nothing.
    GVariant* reply = g_dbus_connection_call_sync(
        m_bus, kService, kPath, kInterface, method, args, replyType ? G_VARIANT_TYPE(replyType) : nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        m_error = std::string("KDE's shortcut service refused ") + method + ": " +
                  (error ? error->message : "no answer");
        if (error) g_error_free(error);
    }
    return reply;
}

WlKGlobalAccel::Result WlKGlobalAccel::bind(unsigned modifiers, int virtualKey) {
    m_error.clear();
    if (!m_bus || !offered(m_bus)) {
        m_error = "KDE's shortcut service (org.kde.kglobalaccel) is not running.";
        return Result::unavailable;
    }
    const int key = qtShortcut(modifiers, virtualKey);
    // A combination with no Qt key code is reported as taken before anything is sent to the
    // service.
    if (key == 0) return Result::taken;
    // The flag is set only after a successful answer, so a failed registration is tried again by
    // the next bind().
    if (!m_registered) {
        GVariant* r = call("doRegister", g_variant_new("(@as)", actionId()), nullptr);
        if (!r) return Result::unavailable;
        g_variant_unref(r);
        m_registered = true;
    }
    GVariantBuilder keys;
    g_variant_builder_init(&keys, G_VARIANT_TYPE("ai"));
    g_variant_builder_add(&keys, "i", key);
    // "@as" takes the ready-made id, while "ai" takes the builder and ends it, so the builder
    // needs no clearing of its own.
    GVariant* reply = call("setShortcut", g_variant_new("(@asaiu)", actionId(), &keys, kSetFlags), "(ai)");
    if (!reply) return Result::unavailable;
    // The service answers with the keys the action holds now: another action's key is left out.
    bool got = false;
    GVariant* list = g_variant_get_child_value(reply, 0);
    const gsize n = g_variant_n_children(list);
    // An empty list means the key was not granted: got stays false and the result is taken. A list
    // that contains the requested key gives registered.
    for (gsize i = 0; i < n; ++i) {
        gint32 k = 0;
        g_variant_get_child(list, i, "i", &k);
        got = got || k == key;
    }
    g_variant_unref(list);
    g_variant_unref(reply);
    if (!got) return Result::taken;
    if (!m_subscription && !subscribe()) return Result::unavailable;
    return Result::registered;
}

// The signals come from the component's own object, whose path the service has to name first.
// Leaving the signal name open lets one subscription bring both presses and releases.
bool WlKGlobalAccel::subscribe() {
    GVariant* reply = call("getComponent", g_variant_new("(s)", m_component.c_str()), "(o)");
    if (!reply) return false;
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    m_subscription =
        g_dbus_connection_signal_subscribe(m_bus, kService, kComponentInterface, nullptr, path, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, &onSignal, this, nullptr);
    // The path is borrowed from the reply, so the reply is released only after the subscription
    // has used it.
    g_variant_unref(reply);
    return m_subscription != 0;
}

void WlKGlobalAccel::onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                              GVariant* params, gpointer data) {
    auto* self = static_cast<WlKGlobalAccel*>(data);
    // With the signal name left open, signals of another shape can arrive too; the type check has
    // to come before the unpacking, which requires exactly this type.
    if (!g_variant_is_of_type(params, G_VARIANT_TYPE("(ssx)"))) return;
    const gchar* component = nullptr;
    const gchar* action = nullptr;
    gint64 stamp = 0;
    g_variant_get(params, "(&s&sx)", &component, &action, &stamp);
    if (self->m_component != component || g_strcmp0(action, kAction) != 0) return;
    if (g_strcmp0(signal, "globalShortcutPressed") == 0 && self->m_pressed) self->m_pressed();
    if (g_strcmp0(signal, "globalShortcutReleased") == 0 && self->m_released) self->m_released();
}

// Sets an empty key list and then marks the action inactive; the second call is made even if the
// first fails. m_registered stays true, so a later bind() goes straight to setting the key.
void WlKGlobalAccel::unbind() {
    if (!m_registered || !m_bus) return;
    GVariantBuilder none;
    g_variant_builder_init(&none, G_VARIANT_TYPE("ai"));
    if (GVariant* r = call("setShortcut", g_variant_new("(@asaiu)", actionId(), &none, kSetFlags), "(ai)"))
        g_variant_unref(r);
    if (GVariant* r = call("setInactive", g_variant_new("(@as)", actionId()), nullptr)) g_variant_unref(r);
}

}  // namespace wldesk
