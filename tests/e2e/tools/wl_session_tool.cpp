// The Wayland e2e tests' hands on KDE and GNOME: types keys into the session and reports
// the front window, through the same providers the program uses (kwin fake input and
// plasma window management; Mutter's RemoteDesktop session). Layout: US, as the headless
// compositors start with, or the one WL_TOOL_LAYOUT names ("us+dvorak") when a test gives
// the compositor another: letters are then typed on that layout's keys.
//
//   wl_session_tool kde keys ctrl+a meta+z ...   chords, pressed and released in order
//   wl_session_tool kde type "some text"          ASCII text
//   wl_session_tool kde active                    the active window's title
//   wl_session_tool kde wait-active TITLE-PART    waits (10 s at most) for such a window in front
//   wl_session_tool kde titles                    every window's title, one a line
//   wl_session_tool kde activate TITLE-PART       brings the first such window to the front
//   wl_session_tool kde watch-active              kwin's record of the active window: "ready",
//                                                 then each change's title (empty: none), one a
//                                                 line; at SIGTERM what kwin sent before it, "end"
//   wl_session_tool kde hotkey COMPONENT CHORD    binds CHORD (meta+z) in KDE's shortcut service,
//                                                 prints registered/taken/unavailable, and when
//                                                 registered waits (10 s at most) for one press
//   wl_session_tool gnome keys|type ...           the same through Mutter (no window list)
//   wl_session_tool gnome copy                    types Control+C and prints the text copied
//   wl_session_tool gnome read                    prints the clipboard's text as it is
//   wl_session_tool gnome paste TEXT              owns the clipboard with TEXT, types Control+V
//                                                 and serves it for 2 s
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/types.h"
#include "platform/wayland/wl_kde_fake_input.h"
#include "platform/wayland/wl_kglobalaccel.h"
#include "platform/wayland/wl_mutter_remote_desktop.h"
#include "platform/wayland/wl_plasma_windows.h"

namespace {

struct Stroke {
    std::vector<unsigned> codes;  // held in order, released in reverse
};

const std::map<std::string, unsigned>& namedKeys() {
    static const std::map<std::string, unsigned> keys = {
        {"ctrl", KEY_LEFTCTRL},
        {"shift", KEY_LEFTSHIFT},
        {"alt", KEY_LEFTALT},
        {"meta", KEY_LEFTMETA},
        {"super", KEY_LEFTMETA},
        {"return", KEY_ENTER},
        {"escape", KEY_ESC},
        {"home", KEY_HOME},
        {"end", KEY_END},
        {"space", KEY_SPACE},
        {"tab", KEY_TAB},
        {"down", KEY_DOWN},
        {"up", KEY_UP},
        {"left", KEY_LEFT},
        {"right", KEY_RIGHT},
        {"delete", KEY_DELETE},
        {"backspace", KEY_BACKSPACE},
        {"f6", KEY_F6},
        {"f7", KEY_F7},
    };
    return keys;
}

// The layout WL_TOOL_LAYOUT names, compiled by name; nullptr when it names none.
xkb_keymap* namedLayout() {
    static xkb_keymap* keymap = []() -> xkb_keymap* {
        const char* named = std::getenv("WL_TOOL_LAYOUT");
        if (!named || !*named) return nullptr;
        const std::string layout(named);
        const std::size_t plus = layout.find('+');
        const std::string name = layout.substr(0, plus);
        const std::string variant = plus == std::string::npos ? "" : layout.substr(plus + 1);
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", name.c_str(), variant.c_str(), nullptr};
        xkb_keymap* compiled =
            context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        if (context) xkb_context_unref(context);
        if (!compiled) std::fprintf(stderr, "wl_session_tool: no layout \"%s\"\n", named);
        return compiled;
    }();
    return keymap;
}

// The key of a Latin-1 character in the named layout's first group, plain or shifted.
bool keyInLayout(xkb_keymap* keymap, char c, unsigned& code, bool& shift) {
    const auto want = static_cast<xkb_keysym_t>(static_cast<unsigned char>(c));
    for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap); k <= xkb_keymap_max_keycode(keymap); ++k)
        for (xkb_level_index_t level = 0; level < 2; ++level) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap, k, 0, level, &syms) == 1 && syms[0] == want)
                return code = k - 8, shift = level == 1, true;
        }
    return false;
}

// The key and whether Shift is needed, for printable ASCII: US, or the named layout.
bool keyForChar(char c, unsigned& code, bool& shift) {
    if (xkb_keymap* keymap = namedLayout(); keymap && c != ' ' && c != '\n')
        return keyInLayout(keymap, c, code, shift);
    static const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
    static const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
    static const unsigned starts[] = {KEY_1, KEY_Q, KEY_A, KEY_Z};
    if (c == ' ') return code = KEY_SPACE, shift = false, true;
    if (c == '\n') return code = KEY_ENTER, shift = false, true;
    for (int r = 0; r < 4; ++r) {
        if (const char* p = std::strchr(rows[r], c))
            return code = starts[r] + (p - rows[r]), shift = false, true;
        if (const char* p = std::strchr(shifted[r], c))
            return code = starts[r] + (p - shifted[r]), shift = true, true;
    }
    return false;
}

bool parseChord(const std::string& chord, Stroke& out) {
    std::size_t start = 0;
    while (start <= chord.size()) {
        const std::size_t plus = chord.find('+', start);
        const std::string part =
            chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const auto it = namedKeys().find(part);
        unsigned code = 0;
        bool shift = false;
        if (it != namedKeys().end()) {
            out.codes.push_back(it->second);
        } else if (part.size() == 1 && keyForChar(static_cast<char>(std::tolower(part[0])), code, shift)) {
            out.codes.push_back(code);
        } else {
            return false;
        }
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return !out.codes.empty();
}

class Kde {
public:
    bool connect() {
        if (!m_connection.connect()) return false;
        m_keys.start(m_connection, "wl_session_tool");
        m_windows.start(m_connection);
        return true;
    }
    ~Kde() {
        m_keys.release();
        m_windows.release();
        if (m_connection.connected()) m_connection.roundtrip();
    }
    wldesk::WlConnection m_connection;
    wldesk::WlKdeFakeInput m_keys;
    wldesk::WlPlasmaWindows m_windows;

    void key(unsigned code, bool down) {
        m_keys.key(code, down);
        // Apart in time, as a hand types: clients read a burst of events in one go.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    void settle() { m_connection.roundtrip(); }
};

template <typename KeyFn>
bool typeStrokes(const std::vector<Stroke>& strokes, KeyFn key) {
    for (const Stroke& s : strokes) {
        for (unsigned c : s.codes) key(c, true);
        for (auto it = s.codes.rbegin(); it != s.codes.rend(); ++it) key(*it, false);
    }
    return true;
}

bool strokesFor(int argc, char** argv, int from, std::vector<Stroke>& out) {
    const std::string mode = argv[2];
    if (mode == "keys") {
        for (int i = from; i < argc; ++i) {
            Stroke s;
            if (!parseChord(argv[i], s)) {
                std::fprintf(stderr, "wl_session_tool: unknown key in \"%s\"\n", argv[i]);
                return false;
            }
            out.push_back(s);
        }
        return true;
    }
    if (mode == "type") {
        for (int i = from; i < argc; ++i)
            for (const char* p = argv[i]; *p; ++p) {
                unsigned code = 0;
                bool shift = false;
                if (!keyForChar(*p, code, shift)) {
                    std::fprintf(stderr, "wl_session_tool: cannot type '%c'\n", *p);
                    return false;
                }
                Stroke s;
                if (shift) s.codes.push_back(KEY_LEFTSHIFT);
                s.codes.push_back(code);
                out.push_back(s);
            }
        return true;
    }
    return false;
}

// "meta+z" as modifier bits and a virtual key; false when it names something else.
bool hotkeyOf(const std::string& chord, unsigned& modifiers, int& vk) {
    modifiers = 0;
    vk = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = chord.find('+', start);
        const std::string part =
            chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (part == "meta" || part == "super")
            modifiers |= platform::mod::win;
        else if (part == "ctrl")
            modifiers |= platform::mod::control;
        else if (part == "alt")
            modifiers |= platform::mod::alt;
        else if (part == "shift")
            modifiers |= platform::mod::shift;
        else if (part == "f7")
            vk = platform::vk::f7;
        else if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0])))
            vk = std::toupper(static_cast<unsigned char>(part[0]));
        else
            return false;
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return vk != 0;
}

int runHotkey(const std::string& component, const std::string& chord) {
    unsigned modifiers = 0;
    int vk = 0;
    if (!hotkeyOf(chord, modifiers, vk)) return 2;
    wldesk::WlKGlobalAccel service(component, component);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    bool pressed = false;
    service.setPressed([&] {
        pressed = true;
        g_main_loop_quit(loop);
    });
    const auto result = service.bind(modifiers, vk);
    const char* said = result == wldesk::WlKGlobalAccel::Result::registered ? "registered"
                       : result == wldesk::WlKGlobalAccel::Result::taken    ? "taken"
                                                                            : "unavailable";
    std::printf("%s\n", said);
    std::fflush(stdout);
    if (result != wldesk::WlKGlobalAccel::Result::registered) {
        if (!service.lastError().empty())
            std::fprintf(stderr, "wl_session_tool: %s\n", service.lastError().c_str());
        g_main_loop_unref(loop);
        return 1;
    }
    g_timeout_add_seconds(
        10, [](gpointer l) { return g_main_loop_quit(static_cast<GMainLoop*>(l)), G_SOURCE_REMOVE; }, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    service.unbind();
    if (pressed) std::printf("pressed\n");
    return pressed ? 0 : 1;
}

volatile std::sig_atomic_t g_stop = 0;

int watchActive(Kde& kde) {
    if (!kde.m_windows.ready()) return 2;
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    kde.settle();
    std::uint64_t shown = kde.m_windows.active();
    std::printf("ready\n");
    std::fflush(stdout);
    auto report = [&] {
        const std::uint64_t now = kde.m_windows.active();
        if (now == shown) return;
        shown = now;
        const auto* w = kde.m_windows.window(now);
        std::printf("%s\n", w ? w->title.c_str() : "");
        std::fflush(stdout);
    };
    // Looked at once per batch kwin sends: one change is one window going inactive and
    // another active in the same batch.
    bool changed = false;
    kde.m_windows.setChanged([&] { changed = true; });
    while (!g_stop) {
        kde.m_connection.dispatchUntil([&] { return changed || g_stop != 0; }, 50);
        changed = false;
        report();
    }
    kde.settle();  // what kwin sent before the signal
    report();
    std::printf("end\n");
    return 0;
}

int runKde(int argc, char** argv) {
    if (std::string(argv[2]) == "hotkey" && argc == 5) return runHotkey(argv[3], argv[4]);
    Kde kde;
    if (!kde.connect()) {
        std::fprintf(stderr, "wl_session_tool: no Wayland display\n");
        return 2;
    }
    const std::string mode = argv[2];
    if (mode == "watch-active") return watchActive(kde);
    if (mode == "titles" || mode == "activate") {
        if (!kde.m_windows.ready()) return 2;
        kde.settle();
        const std::string want = argc > 3 ? argv[3] : "";
        for (const auto& t : kde.m_windows.toplevels()) {
            if (mode == "titles") {
                std::printf("%s\n", t.title.c_str());
            } else if (t.title.find(want) != std::string::npos) {
                kde.m_windows.activate(t.id);
                // Keys right after kwin reports the activation can miss the window, as for the
                // program: the same wait as its provider makes.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (kde.m_windows.active() != t.id && std::chrono::steady_clock::now() < deadline) {
                    kde.settle();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                if (kde.m_windows.active() != t.id) return 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(kde.m_windows.activationSettleMs()));
                return 0;
            }
        }
        return mode == "titles" ? 0 : 1;
    }
    if (mode == "active" || mode == "wait-active") {
        if (!kde.m_windows.ready()) {
            std::fprintf(stderr, "wl_session_tool: kwin did not offer %s (desktop entry?)\n",
                         wldesk::WlPlasmaWindows::kInterface);
            return 2;
        }
        const std::string want = argc > 3 ? argv[3] : "";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (true) {
            kde.settle();
            const auto* w = kde.m_windows.window(kde.m_windows.active());
            const std::string title = w ? w->title : "";
            if (mode == "active") return std::printf("%s\n", title.c_str()) < 0;
            if (!want.empty() && title.find(want) != std::string::npos) return 0;
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "wl_session_tool: \"%s\" is in front, not \"%s\"\n", title.c_str(),
                             want.c_str());
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (!kde.m_keys.ready()) {
        std::fprintf(stderr, "wl_session_tool: kwin did not offer %s (desktop entry?)\n",
                     wldesk::WlKdeFakeInput::kInterface);
        return 2;
    }
    std::vector<Stroke> strokes;
    if (!strokesFor(argc, argv, 3, strokes)) return 2;
    typeStrokes(strokes, [&](unsigned c, bool down) { kde.key(c, down); });
    kde.settle();
    return 0;
}

// Runs the main loop until `done` holds or `ms` have passed; whether it holds.
template <typename Done>
bool loopUntil(Done done, unsigned ms) {
    const gint64 deadline = g_get_monotonic_time() + gint64{ms} * 1000;
    while (!done() && g_get_monotonic_time() < deadline)
        g_main_context_iteration(nullptr, FALSE), g_usleep(1000);
    return done();
}

void chord(wldesk::WlMutterRemoteDesktop& session, unsigned modifier, char letter) {
    unsigned key = 0;
    bool shift = false;
    keyForChar(letter, key, shift);
    session.key(modifier, true);
    session.key(key, true);
    session.key(key, false);
    session.key(modifier, false);
}

int runGnomeClipboard(wldesk::WlMutterRemoteDesktop& session, int argc, char** argv) {
    const std::string mode = argv[2];
    if (mode == "copy") {
        bool changed = false;
        session.setOwnerChanged([&] { changed = true; });
        chord(session, KEY_LEFTCTRL, 'c');
        if (!loopUntil([&] { return changed; }, 2000)) {
            std::fprintf(stderr, "wl_session_tool: the copy changed nothing\n");
            return 1;
        }
        const auto text = session.read("text/plain;charset=utf-8", 2000);
        if (!text) {
            std::fprintf(stderr, "wl_session_tool: %s\n", session.lastError().c_str());
            return 1;
        }
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    if (mode == "read") {
        // Enabling the session's clipboard announces the selection there is.
        loopUntil([&] { return !session.offeredTypes().empty(); }, 2000);
        const auto text = session.read("text/plain;charset=utf-8", 2000);
        if (!text) return 1;
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    if (argc < 4 || !session.offer(argv[3])) return 2;
    loopUntil([] { return false; }, 200);  // mutter asks for the data as the new owner appears
    chord(session, KEY_LEFTCTRL, 'v');
    loopUntil([] { return false; }, 2000);
    return 0;
}

int runGnome(int argc, char** argv) {
    wldesk::WlMutterRemoteDesktop session;
    if (!session.start()) {
        std::fprintf(stderr, "wl_session_tool: %s\n", session.lastError().c_str());
        return 2;
    }
    const std::string mode = argv[2];
    if (mode == "copy" || mode == "paste" || mode == "read") return runGnomeClipboard(session, argc, argv);
    std::vector<Stroke> strokes;
    if (!strokesFor(argc, argv, 3, strokes)) return 2;
    bool ok = true;
    typeStrokes(strokes, [&](unsigned c, bool down) {
        ok = session.key(c, down) && ok;
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    });
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wl_session_tool kde|gnome keys|type|active|wait-active ...\n");
        return 2;
    }
    const std::string desktop = argv[1];
    if (desktop == "kde") return runKde(argc, argv);
    if (desktop == "gnome") return runGnome(argc, argv);
    return 2;
}
