// The Wayland benchmark's stopwatch on GNOME: what the program does in one check, through a
// Mutter RemoteDesktop session of its own as the program's (keys and clipboard), by the
// session's signals, never polling. The user's keys (the selection, the trigger) come from a
// second session, as the user's keyboard is another device than the program's, and mutter
// hands the editor the other keyboard between the two. Commands on standard input, as
// wl_floor's:
//   floor [MS]   Control+C, read the clipboard, own it, Control+V, until the paster and
//                mutter's clipboard manager have all of it (0.5 s for the second); prints "floor copy
//                read paste total" in microseconds and then the bytes read; MS bounds the
//                copy's wait (60 s)
//   select SIZE  Control+A (mutter tells nothing of a primary selection: the floor's read
//                size shows what was selected); prints "selected"
//   keys COMBO   ctrl+a style; prints "sent T" (wall-clock microseconds when sent)
// A step that does not happen within 60 s prints "timeout".
#include <linux/input-event-codes.h>

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/wayland/wl_mutter_remote_desktop.h"

namespace {

constexpr unsigned kStepMs = 60000;
// How long a second reader of our text (mutter's clipboard manager) is looked for: it reads
// as the selection becomes ours, within a few ms.
constexpr unsigned kSecondReaderMs = 500;

gint64 now() {
    return g_get_real_time();
}

template <typename Done>
bool loopUntil(Done done, unsigned ms) {
    bool late = false;
    const guint timer = g_timeout_add(
        ms, [](gpointer l) { return *static_cast<bool*>(l) = true, G_SOURCE_REMOVE; }, &late);
    while (!done() && !late) g_main_context_iteration(nullptr, TRUE);
    if (!late) g_source_remove(timer);
    return done();
}

bool combo(wldesk::WlMutterRemoteDesktop& session, const std::string& text) {
    static const std::map<std::string, std::uint32_t> codes = {{"ctrl", KEY_LEFTCTRL},
                                                               {"shift", KEY_LEFTSHIFT},
                                                               {"super", KEY_LEFTMETA},
                                                               {"a", KEY_A},
                                                               {"c", KEY_C},
                                                               {"v", KEY_V},
                                                               {"z", KEY_Z}};
    std::vector<std::uint32_t> keys;
    std::stringstream parts(text);
    std::string name;
    while (std::getline(parts, name, '+')) {
        const auto it = codes.find(name);
        if (it == codes.end()) return false;
        keys.push_back(it->second);
    }
    bool ok = true;
    for (const auto k : keys) ok = session.key(k, true) && ok;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) ok = session.key(*it, false) && ok;
    return ok;
}

// Handles every signal mutter sent before now: its answer to a call comes after them.
void settle() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop", "org.freedesktop.DBus.Peer",
        "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    g_object_unref(bus);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

}  // namespace

int main() {
    wldesk::WlMutterRemoteDesktop session, user;
    if (!session.start() || !user.start()) {
        std::cerr << "wl_floor_gnome: " << session.lastError() << user.lastError() << std::endl;
        return 1;
    }
    int changes = 0, served = 0;
    // As the program: an editor that copies clears its selection first, and that is no copy.
    session.setOwnerChanged([&] {
        if (!session.offeredTypes().empty()) ++changes;
    });
    gint64 lastServed = 0;
    session.setServed([&](const std::string&) { ++served, lastServed = now(); });
    // The seat's keyboards appear with their session's first key.
    combo(session, "shift");
    combo(user, "shift");
    loopUntil([] { return false; }, 100);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::stringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        bool ok = false;
        if (command == "floor") {
            // Mutter's signals from before (the program's last selection, the editor's) are
            // handled before the clock starts: they wait in the loop while a command is read.
            settle();
            const gint64 start = now();
            const int before = changes;
            const unsigned copyWait =
                argument.empty() ? kStepMs : static_cast<unsigned>(std::stoul(argument));
            combo(session, "ctrl+c");
            if (loopUntil([&] { return changes > before; }, copyWait)) {
                const gint64 copied = now();
                const auto text = session.read("text/plain;charset=utf-8", kStepMs);
                const gint64 read = now();
                if (text && session.offer(*text)) {
                    // Mutter's clipboard manager reads a new owner's text too, mostly beside
                    // the paster, not always, and its signal does not say who reads: the cycle
                    // ends with the last whole read, a second one looked for briefly (untimed).
                    const int servedBefore = served;
                    combo(session, "ctrl+v");
                    ok = loopUntil([&] { return served > servedBefore; }, kStepMs);
                    if (ok) loopUntil([&] { return served > servedBefore + 1; }, kSecondReaderMs);
                    const gint64 end = lastServed;
                    if (ok)
                        std::cout << "floor " << (copied - start) << " " << (read - copied) << " "
                                  << (end - read) << " " << (end - start) << " " << text->size() << std::endl;
                }
            }
        } else if (command == "select") {
            ok = combo(user, "ctrl+a");
            if (ok) std::cout << "selected" << std::endl;
        } else if (command == "keys") {
            const gint64 sent = now();
            ok = combo(user, argument);
            if (ok) std::cout << "sent " << sent << std::endl;
        }
        if (!ok) {
            std::cerr << "wl_floor_gnome: " << command << " failed (" << changes << " owner changes, "
                      << served << " texts served) " << session.lastError() << std::endl;
            std::cout << "timeout" << std::endl;
        }
    }
    return 0;
}
