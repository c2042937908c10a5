// GNOME's keys and clipboard: a session of Mutter's own RemoteDesktop D-Bus service
// (org.gnome.Mutter.RemoteDesktop), which GNOME 43 opens to any client of the session bus
// without asking.
#pragma once

#include <gio/gio.h>

#include "platform/wayland/wl_remote_session.h"

namespace wldesk {

class WlMutterRemoteDesktop final : public WlRemoteSession {
public:
    WlMutterRemoteDesktop();
    ~WlMutterRemoteDesktop() override;
    WlMutterRemoteDesktop(const WlMutterRemoteDesktop&) = delete;
    WlMutterRemoteDesktop& operator=(const WlMutterRemoteDesktop&) = delete;

    // Whether the session bus has the service (it is never auto-started).
    static bool offered(GDBusConnection* bus);

    bool start() override;
    bool started() const override { return m_started; }
    bool key(std::uint32_t evdevCode, bool down) override;
    std::vector<std::string> offeredTypes() const override { return m_types; }
    std::optional<std::string> read(const std::string& mimeType, unsigned timeoutMs) override;
    bool offer(const std::string& text) override;
    void setOwnerChanged(std::function<void()> changed) override { m_ownerChanged = std::move(changed); }
    void setClosed(std::function<void()> closed) override { m_closed = std::move(closed); }
    // Runs after a client was handed all of our text (mutter's own clipboard manager asks
    // too, as the selection becomes ours).
    void setServed(std::function<void(const std::string& mimeType)> served) {
        m_servedDone = std::move(served);
    }
    const std::string& lastError() const override { return m_error; }

private:
    GVariant* call(const char* method, GVariant* args, const char* replyType, GUnixFDList** fdsOut = nullptr);
    static void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                         GVariant* params, gpointer self);
    static void onVanished(GDBusConnection*, const gchar*, gpointer self);
    void ownerChanged(GVariant* options);
    void transfer(const gchar* mimeType, guint32 serial);
    void closed();

    GDBusConnection* m_bus = nullptr;
    std::string m_session;  // the session's object path
    bool m_started = false;
    gint64 m_keysFrom = 0;  // monotonic time from which the session's keyboard takes keys
    guint m_subscription = 0;
    guint m_watch = 0;
    std::vector<std::string> m_types;
    std::string m_served;  // our text while we own the selection
    std::function<void()> m_ownerChanged;
    std::function<void()> m_closed;
    std::function<void(const std::string&)> m_servedDone;
    std::string m_error;
};

}  // namespace wldesk
