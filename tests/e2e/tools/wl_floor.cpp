// The Wayland benchmark's stopwatch on data-control compositors (wlroots; kwin with `kde`
// as its argument, keys then by kwin fake input as the program types them): what the
// program does in one check, done by a process that is already running and waits for the same protocol events
// the program waits for (data-control's selection, the owner's data, the paster's request),
// never polling. Two virtual keyboards, made at start and kept: the user's (the selection
// and the hotkey) and the worker's (Control+C and Control+V), as in a real check, where the
// compositor hands the editor the other keyboard between the two (kwin has one fake input
// device for every client). Commands on standard input:
//   floor        Control+C, read the clipboard, own it, Control+V, until the paster has read
//                all of it; prints "floor copy read paste total" in microseconds
//   select SIZE  Control+A, until the primary selection holds SIZE bytes; prints "selected"
//   keys COMBO   e.g. Super_L+z; prints "sent T" (wall-clock microseconds when sent)
// A step that does not happen within 60 s prints "timeout".
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_kde_fake_input.h"
#include "platform/wayland/wl_virtual_keyboard.h"
#include "wlr-data-control-unstable-v1-client.h"

namespace {

constexpr unsigned kStepMs = 60000;
constexpr const char* kText = "text/plain;charset=utf-8";

gint64 now() {
    return g_get_real_time();
}

struct State {
    wldesk::WlConnection* connection = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    zwlr_data_control_device_v1* device = nullptr;
    zwlr_data_control_offer_v1* selection = nullptr;
    zwlr_data_control_offer_v1* primary = nullptr;
    int selections = 0, primaries = 0;  // how many changes arrived
    zwlr_data_control_source_v1* ownSource = nullptr;
    zwlr_data_control_offer_v1* ownOffer = nullptr;  // the offer our own source made
    bool awaitOwn = false;
    std::string served;
    int sendFd = -1;
};
State g;

void onMime(void*, zwlr_data_control_offer_v1*, const char*) {}
const zwlr_data_control_offer_v1_listener kOffer{onMime};
void onDataOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    zwlr_data_control_offer_v1_add_listener(offer, &kOffer, nullptr);
}
void onSelection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    if (g.selection) zwlr_data_control_offer_v1_destroy(g.selection);
    g.selection = offer;
    // Our own set_selection's notice is not another client's copy.
    if (g.awaitOwn) {
        g.awaitOwn = false;
        return;
    }
    ++g.selections;
}
void onFinished(void*, zwlr_data_control_device_v1*) {}
void onPrimary(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    if (g.primary) zwlr_data_control_offer_v1_destroy(g.primary);
    g.primary = offer;
    ++g.primaries;
}
const zwlr_data_control_device_v1_listener kDevice{onDataOffer, onSelection, onFinished, onPrimary};

void onSend(void*, zwlr_data_control_source_v1*, const char*, int32_t fd) {
    g.sendFd = fd;
}
void onCancelled(void*, zwlr_data_control_source_v1* source) {
    if (source == g.ownSource) g.ownSource = nullptr;
    zwlr_data_control_source_v1_destroy(source);
}
const zwlr_data_control_source_v1_listener kSource{onSend, onCancelled};

std::optional<std::string> readOffer(zwlr_data_control_offer_v1* offer) {
    int fds[2];
    if (!offer || pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    zwlr_data_control_offer_v1_receive(offer, kText, fds[1]);
    g.connection->flush();
    close(fds[1]);
    std::string out;
    char buffer[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(kStepMs)) <= 0) break;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    return out;
}

// Types a combination of keysym names joined by '+' (pressed in order, released in reverse).
using Combo = std::function<bool(const std::string&)>;

template <typename Sink, typename Code>
bool pressCodes(Sink& sink, const std::string& text, Code code) {
    std::vector<std::uint32_t> codes;
    std::stringstream parts(text);
    std::string name;
    while (std::getline(parts, name, '+')) {
        const auto c = code(name);
        if (!c) return false;
        codes.push_back(*c);
    }
    for (const auto c : codes) sink.key(c, true);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) sink.key(*it, false);
    return true;
}

Combo virtualKeys(wldesk::WlVirtualKeyboard& keyboard) {
    return [&keyboard](const std::string& text) {
        return pressCodes(keyboard, text, [&](const std::string& name) -> std::optional<std::uint32_t> {
            const auto key =
                keyboard.keymap().keyFor(xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS));
            if (!key) return std::nullopt;
            return key->keycode;
        });
    };
}

// kwin applies its own (US) keymap to evdev codes: the few keys the benchmark types.
Combo fakeInputKeys(wldesk::WlKdeFakeInput& input) {
    return [&input](const std::string& text) {
        static const std::map<std::string, std::uint32_t> codes = {{"Control_L", KEY_LEFTCTRL},
                                                                   {"Shift_L", KEY_LEFTSHIFT},
                                                                   {"Super_L", KEY_LEFTMETA},
                                                                   {"a", KEY_A},
                                                                   {"c", KEY_C},
                                                                   {"v", KEY_V},
                                                                   {"z", KEY_Z}};
        return pressCodes(input, text, [&](const std::string& name) -> std::optional<std::uint32_t> {
            const auto it = codes.find(name);
            if (it == codes.end()) return std::nullopt;
            return it->second;
        });
    };
}

bool floorRun(const Combo& combo) {
    // Other clients' notices (the program's last selection) are in before the clock starts.
    g.connection->roundtrip();
    const gint64 start = now();
    const int before = g.selections;
    combo("Control_L+c");
    if (!g.connection->dispatchUntil([&] { return g.selections > before; }, kStepMs)) return false;
    const gint64 copied = now();
    const auto text = readOffer(g.selection);
    if (!text) return false;
    const gint64 read = now();
    g.served = *text;
    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(g.manager);
    zwlr_data_control_source_v1_add_listener(source, &kSource, nullptr);
    zwlr_data_control_source_v1_offer(source, kText);
    zwlr_data_control_source_v1_offer(source, "UTF8_STRING");
    zwlr_data_control_source_v1_offer(source, "text/plain");
    g.awaitOwn = true;
    zwlr_data_control_device_v1_set_selection(g.device, source);
    if (g.ownSource) zwlr_data_control_source_v1_destroy(g.ownSource);
    g.ownSource = source;
    g.sendFd = -1;
    combo("Control_L+v");
    if (!g.connection->dispatchUntil([&] { return g.sendFd >= 0; }, kStepMs)) return false;
    std::size_t offset = 0;
    while (offset < g.served.size()) {
        const ssize_t n = write(g.sendFd, g.served.data() + offset, g.served.size() - offset);
        if (n <= 0) break;
        offset += static_cast<std::size_t>(n);
    }
    close(g.sendFd);
    g.sendFd = -1;
    const gint64 end = now();
    // Whether or not the compositor tells a source's own client of its selection (kwin does
    // not), the next change is another client's.
    g.connection->roundtrip();
    g.awaitOwn = false;
    std::cout << "floor " << (copied - start) << " " << (read - copied) << " " << (end - read) << " "
              << (end - start) << std::endl;
    return true;
}

bool selectAll(const Combo& combo, std::size_t size) {
    const gint64 deadline = now() + gint64{kStepMs} * 1000;
    // The primary selection changes as the editor selects, and its data tells when all is.
    // An editor still inserting a paste selects less: then it is asked again.
    while (now() < deadline) {
        const int before = g.primaries;
        combo("Control_L+a");
        if (!g.connection->dispatchUntil([&] { return g.primaries > before; }, 2000)) continue;
        const auto text = readOffer(g.primary);
        if (text && text->size() == size) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool kde = argc > 1 && std::string(argv[1]) == "kde";
    wldesk::WlConnection connection;
    if (!connection.connect()) return 1;
    g.connection = &connection;
    wldesk::WlVirtualKeyboard keyboard(connection), user(connection);
    wldesk::WlKdeFakeInput fakeInput;
    Combo worker, hand;
    if (kde) {
        // kwin offers fake input to this path only by its desktop entry, as to the program.
        if (!fakeInput.start(connection, "wl_floor")) return 1;
        worker = hand = fakeInputKeys(fakeInput);
    } else {
        if (!keyboard.create() || !user.create()) return 1;
        worker = virtualKeys(keyboard);
        hand = virtualKeys(user);
    }
    g.manager = static_cast<zwlr_data_control_manager_v1*>(
        connection.bind(&zwlr_data_control_manager_v1_interface, 2));
    if (!g.manager || !connection.seat()) return 1;
    g.device = zwlr_data_control_manager_v1_get_data_device(g.manager, connection.seat());
    zwlr_data_control_device_v1_add_listener(g.device, &kDevice, nullptr);
    connection.roundtrip();
    // The first keys after making a keyboard can be lost: a harmless one goes first.
    worker("Shift_L");
    hand("Shift_L");
    connection.roundtrip();
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::stringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        bool ok = false;
        if (command == "floor") {
            ok = floorRun(worker);
        } else if (command == "select") {
            ok = selectAll(hand, std::stoul(argument));
            if (ok) std::cout << "selected" << std::endl;
        } else if (command == "keys") {
            const gint64 sent = now();
            ok = hand(argument) && connection.roundtrip();
            if (ok) std::cout << "sent " << sent << std::endl;
        }
        if (!ok) std::cout << "timeout" << std::endl;
    }
    return 0;
}
