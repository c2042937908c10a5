// The free edition's terminal benchmark's stopwatch on X11: from a start (a command spawned,
// or a key combination typed through XTest) to a terminal window titled TITLE mapped, and on
// to the last drawing in it (XDamage) before it has drawn nothing for QUIET_MS: then the
// terminal has settled and Aspell's prompt is on screen. Only event times count; the quiet
// spell only tells that no further drawing comes.
//   terminal_watch TITLE QUIET_MS run COMMAND...   spawns COMMAND (in a session of its own)
//   terminal_watch TITLE QUIET_MS key COMBO        types e.g. super+z
// Prints "WINDOW MAPPED_US SETTLED_US START", the first two counted from the start, START in
// microseconds since the epoch (as the programs' VORLIX_TIMING marks). Exit status 1 when the
// window does not appear or settle within 60 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

Display* dpy = nullptr;
int damageEvent = 0;

long long monoUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "terminal_watch: %s\n", what);
    std::exit(1);
}

// A window gone meanwhile is no error here: terminals make and drop windows while starting.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::string title(Window w) {
    for (const Atom a : {XInternAtom(dpy, "_NET_WM_NAME", False), static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, w, a, 0, 1024, False, AnyPropertyType, &type, &format, &n, &after,
                               &data) == Success &&
            data) {
            std::string t(reinterpret_cast<char*>(data), n);
            XFree(data);
            if (type != None) return t;
        }
    }
    return {};
}

KeySym keysymFor(const std::string& name) {
    if (name == "ctrl") return XK_Control_L;
    if (name == "alt") return XK_Alt_L;
    if (name == "shift") return XK_Shift_L;
    if (name == "super") return XK_Super_L;
    return XStringToKeysym(name.c_str());
}

void typeCombo(const std::string& combo) {
    std::vector<KeyCode> codes;
    std::size_t from = 0;
    while (from <= combo.size()) {
        std::size_t plus = combo.find('+', from);
        if (plus == std::string::npos) plus = combo.size();
        const KeyCode code = XKeysymToKeycode(dpy, keysymFor(combo.substr(from, plus - from)));
        if (!code) fail("no key for a name in the combination");
        codes.push_back(code);
        from = plus + 1;
    }
    for (const KeyCode c : codes) XTestFakeKeyEvent(dpy, c, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(dpy, *it, False, CurrentTime);
    XFlush(dpy);
}

// Drawing anywhere in the terminal: its own window and every window inside it.
std::set<Window> watched;
void watchDrawing(Window w) {
    if (!watched.insert(w).second) return;
    XDamageCreate(dpy, w, XDamageReportRawRectangles);
    XSelectInput(dpy, w, SubstructureNotifyMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) watchDrawing(children[i]);
        if (children) XFree(children);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: terminal_watch TITLE QUIET_MS run COMMAND... | key COMBO\n");
        return 2;
    }
    const std::string wanted = argv[1];
    const long long quietUs = std::atoll(argv[2]) * 1000;
    const std::string mode = argv[3];
    // TERMINAL_WATCH_TRACE=1: every drawing, focus change, root property change and, once the
    // terminal is found, every other event on stderr, to see what the last drawing was for.
    const bool trace = std::getenv("TERMINAL_WATCH_TRACE") != nullptr;
    dpy = XOpenDisplay(nullptr);
    if (!dpy) fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) fail("no XDamage");
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask | (trace ? PropertyChangeMask : 0));
    XSync(dpy, False);

    timeval wall{};
    gettimeofday(&wall, nullptr);
    const long long start = monoUs();
    if (mode == "run") {
        const pid_t pid = fork();
        if (pid < 0) fail("cannot fork");
        if (pid == 0) {
            // Not our output: a caller reading it would wait for the terminal's end.
            const int none = open("/dev/null", O_WRONLY);
            if (none >= 0) dup2(none, 1);
            setsid();
            execvp(argv[4], argv + 4);
            _exit(127);
        }
    } else if (mode == "key") {
        typeCombo(argv[4]);
    } else {
        fail("unknown mode");
    }

    std::set<Window> candidates;
    Window terminal = 0;
    long long mapped = 0, lastDrawn = 0;
    const long long deadline = start + 60'000'000;
    for (;;) {
        while (!XPending(dpy)) {
            const long long now = monoUs();
            if (lastDrawn && now - lastDrawn >= quietUs) {
                std::printf("%lu %lld %lld %lld\n", terminal, mapped - start, lastDrawn - start,
                            static_cast<long long>(wall.tv_sec) * 1000000 + wall.tv_usec);
                return 0;
            }
            if (now >= deadline)
                fail(terminal ? "the terminal did not settle" : "no terminal window appeared");
            const long long until = lastDrawn ? lastDrawn + quietUs : deadline;
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, static_cast<int>((until - now) / 1000) + 1);
        }
        XEvent e;
        XNextEvent(dpy, &e);
        const long long at = monoUs();
        if (trace && e.type == PropertyNotify && e.xproperty.window == root)
            std::fprintf(stderr, "root %s %lld\n", XGetAtomName(dpy, e.xproperty.atom), at - start);
        if (trace && (e.type == FocusIn || e.type == FocusOut))
            std::fprintf(stderr, "focus-%s %lu %lld\n", e.type == FocusIn ? "in" : "out", e.xfocus.window,
                         at - start);
        if (trace && terminal && e.type != damageEvent + XDamageNotify)
            std::fprintf(stderr, "event %d %lu %lu %d,%d %dx%d above %lu %lld\n", e.type, e.xany.window,
                         e.xconfigure.window, e.xconfigure.x, e.xconfigure.y, e.xconfigure.width,
                         e.xconfigure.height, e.xconfigure.above, at - start);
        if (e.type == damageEvent + XDamageNotify) {
            if (terminal) lastDrawn = at;
            if (trace) std::fprintf(stderr, "drawn %lld\n", at - start);
        } else if (e.type == CreateNotify && e.xcreatewindow.parent == root && !terminal) {
            candidates.insert(e.xcreatewindow.window);
            XSelectInput(dpy, e.xcreatewindow.window, StructureNotifyMask | PropertyChangeMask);
        } else if (e.type == CreateNotify && terminal) {
            watchDrawing(e.xcreatewindow.window);
        } else if (!terminal && ((e.type == MapNotify && candidates.count(e.xmap.window)) ||
                                 (e.type == PropertyNotify && candidates.count(e.xproperty.window)))) {
            const Window w = e.type == MapNotify ? e.xmap.window : e.xproperty.window;
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(dpy, w, &attributes) && attributes.map_state != IsUnmapped &&
                title(w) == wanted) {
                terminal = w;
                mapped = at;
                if (trace) std::fprintf(stderr, "mapped %lld\n", at - start);
                watchDrawing(w);
            }
        }
    }
}
