// The desktop benchmarks' stopwatch on X11: what the program does in one check, done by a
// process that is already running and waits for the same X events the program waits for
// (the clipboard's new owner through XFixes, the selection's data, the editor's title),
// never polling. Keys go in through XTest without pauses.
//   x11_floor floor EDITOR OUT   Control+C, read the clipboard, own it, Control+V, until the
//                                editor's title marks it modified; writes the text read to OUT
//                                and prints "copy read write paste total" in microseconds
//   x11_floor copy EDITOR OUT    Control+C and the clipboard read alone (the part of a check
//                                the editor and the desktop do before any checking); prints
//                                "copy read total" in microseconds
//   x11_floor hotkey EDITOR      Super+Z; prints the wall-clock microseconds of the key
//                                release and of the editor's title marking it modified
//                                (EDITOR 0: the release alone, without waiting)
//   x11_floor key COMBO          e.g. alt+s; prints the wall-clock microseconds it was sent
// Exit status 1 when a step did not happen within 60 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

Display* dpy = nullptr;
Window self = 0;
int fixesEvent = 0;

Atom atom(const char* name) {
    return XInternAtom(dpy, name, False);
}

long long nowUs() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<long long>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

long long monoUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "x11_floor: %s\n", what);
    std::exit(1);
}

// The next event, waiting at most until the deadline.
void nextEvent(XEvent& e, long long deadline) {
    while (!XPending(dpy)) {
        const long long left = deadline - monoUs();
        if (left <= 0) fail("timed out");
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left / 1000) + 1);
    }
    XNextEvent(dpy, &e);
}

KeySym keysymFor(const std::string& name) {
    if (name == "ctrl") return XK_Control_L;
    if (name == "alt") return XK_Alt_L;
    if (name == "shift") return XK_Shift_L;
    if (name == "super") return XK_Super_L;
    return XStringToKeysym(name.c_str());
}

std::vector<KeyCode> keycodes(const std::string& combo) {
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
    return codes;
}

void press(const std::vector<KeyCode>& codes) {
    for (const KeyCode c : codes) XTestFakeKeyEvent(dpy, c, True, CurrentTime);
}

void release(const std::vector<KeyCode>& codes) {
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(dpy, *it, False, CurrentTime);
}

std::string title(Window w) {
    for (const Atom a : {atom("_NET_WM_NAME"), static_cast<Atom>(XA_WM_NAME)}) {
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

bool isTitleEvent(const XEvent& e, Window editor) {
    return e.type == PropertyNotify && e.xproperty.window == editor &&
           (e.xproperty.atom == atom("_NET_WM_NAME") || e.xproperty.atom == XA_WM_NAME);
}

// Serving the clipboard: one property when the text fits one request, else INCR.
struct Transfer {
    Window requestor;
    Atom property;
    Atom type;
    std::size_t sent;
};
std::string served;
std::vector<Transfer> transfers;

std::size_t maxChunk() {
    long words = XExtendedMaxRequestSize(dpy);
    if (words == 0) words = XMaxRequestSize(dpy);
    return static_cast<std::size_t>(words) * 4 - 1024;
}

void serve(const XSelectionRequestEvent& r) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = r.property == None ? r.target : r.property;
    const Atom utf8 = atom("UTF8_STRING");
    if (r.target == atom("TARGETS")) {
        const Atom targets[] = {atom("TARGETS"), utf8, XA_STRING, atom("TEXT")};
        XChangeProperty(dpy, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 4);
    } else if (r.target == utf8 || r.target == XA_STRING || r.target == atom("TEXT")) {
        const Atom type = r.target == XA_STRING ? XA_STRING : utf8;
        if (served.size() <= maxChunk()) {
            XChangeProperty(dpy, r.requestor, reply.property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(served.data()),
                            static_cast<int>(served.size()));
        } else {
            XSelectInput(dpy, r.requestor, PropertyChangeMask);
            const long size = static_cast<long>(served.size());
            XChangeProperty(dpy, r.requestor, reply.property, atom("INCR"), 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            transfers.push_back({r.requestor, reply.property, type, 0});
        }
    } else {
        reply.property = None;
    }
    XSendEvent(dpy, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(dpy);
}

// The requestor took an INCR chunk: the next one, the last of zero length.
void continueTransfer(const XPropertyEvent& p) {
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        if (it->requestor != p.window || it->property != p.atom || p.state != PropertyDelete) continue;
        const std::size_t n = std::min(maxChunk(), served.size() - it->sent);
        XChangeProperty(dpy, it->requestor, it->property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(served.data() + it->sent),
                        static_cast<int>(n));
        it->sent += n;
        if (n == 0) transfers.erase(it);
        XFlush(dpy);
        return;
    }
}

// Handles events until `done` says the one awaited has come, serving the clipboard meanwhile.
void waitFor(const std::function<bool(const XEvent&)>& done, long long deadline) {
    for (;;) {
        XEvent e;
        nextEvent(e, deadline);
        if (e.type == SelectionRequest) serve(e.xselectionrequest);
        if (e.type == PropertyNotify) continueTransfer(e.xproperty);
        if (done(e)) return;
    }
}

Window editorArg(const char* s) {
    return static_cast<Window>(std::strtoul(s, nullptr, 0));
}

void waitModified(Window editor, long long deadline) {
    if (!title(editor).starts_with('*'))
        waitFor([&](const XEvent& e) { return isTitleEvent(e, editor) && title(editor).starts_with('*'); },
                deadline);
}

struct Copied {
    std::string text;
    long long copyUs = 0, readUs = 0;
};

// Control+C in the editor, then the clipboard's text read (INCR included).
Copied copyAndRead(Window editor, long long deadline) {
    const Atom clipboard = atom("CLIPBOARD");
    const Atom property = atom("X11_FLOOR_DATA");
    XSelectInput(dpy, editor, PropertyChangeMask);
    XFixesSelectSelectionInput(dpy, self, clipboard, XFixesSetSelectionOwnerNotifyMask);
    XSync(dpy, False);
    const std::vector<KeyCode> copy = keycodes("ctrl+c");

    const long long t0 = monoUs();
    press(copy);
    release(copy);
    XFlush(dpy);
    Time when = CurrentTime;
    waitFor(
        [&](const XEvent& e) {
            if (e.type != fixesEvent + XFixesSelectionNotify) return false;
            const auto& n = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
            if (n.selection != clipboard || n.owner == None || n.owner == self) return false;
            when = n.selection_timestamp;
            return true;
        },
        deadline);
    const long long t1 = monoUs();

    XConvertSelection(dpy, clipboard, atom("UTF8_STRING"), property, self, when);
    XFlush(dpy);
    bool converted = false;
    waitFor(
        [&](const XEvent& e) {
            if (e.type != SelectionNotify) return false;
            converted = e.xselection.property != None;
            return true;
        },
        deadline);
    if (!converted) fail("the editor gave no text");
    Copied out;
    std::string& text = out.text;
    auto take = [&](bool& incr) {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(dpy, self, property, 0, 0x7fffffff, True, AnyPropertyType, &type, &format, &n,
                           &after, &data);
        incr = type == atom("INCR");
        const std::size_t got = incr ? 0 : n;
        if (data && got) text.append(reinterpret_cast<char*>(data), got);
        if (data) XFree(data);
        return got;
    };
    bool incr = false;
    take(incr);
    if (incr) {
        for (;;) {
            waitFor(
                [&](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.window == self &&
                           e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
                },
                deadline);
            bool again = false;
            if (take(again) == 0) break;
        }
    }
    out.copyUs = t1 - t0;
    out.readUs = monoUs() - t1;
    return out;
}

int copyOnly(Window editor, const char* out) {
    const Copied copied = copyAndRead(editor, monoUs() + 60000000);
    if (FILE* f = std::fopen(out, "wb")) {
        std::fwrite(copied.text.data(), 1, copied.text.size(), f);
        std::fclose(f);
    }
    std::printf("%lld %lld %lld\n", copied.copyUs, copied.readUs, copied.copyUs + copied.readUs);
    return 0;
}

int floorCycle(Window editor, const char* out) {
    const Atom clipboard = atom("CLIPBOARD");
    const long long deadline = monoUs() + 60000000;
    const std::vector<KeyCode> paste = keycodes("ctrl+v");
    const long long t0 = monoUs();
    const Copied copied = copyAndRead(editor, deadline);
    const std::string& text = copied.text;
    const long long t2 = monoUs();

    served = text;
    XSetSelectionOwner(dpy, clipboard, self, CurrentTime);
    if (XGetSelectionOwner(dpy, clipboard) != self) fail("could not own the clipboard");
    const long long t3 = monoUs();

    press(paste);
    release(paste);
    XFlush(dpy);
    waitModified(editor, deadline);
    const long long t4 = monoUs();

    if (FILE* f = std::fopen(out, "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::printf("%lld %lld %lld %lld %lld\n", copied.copyUs, copied.readUs, t3 - t2, t4 - t3, t4 - t0);
    return 0;
}

int hotkey(Window editor) {
    if (editor != None) XSelectInput(dpy, editor, PropertyChangeMask);
    XSync(dpy, False);
    const std::vector<KeyCode> keys = keycodes("super+z");
    press(keys);
    XSync(dpy, False);
    const long long released = nowUs();
    release(keys);
    // Processed before the process ends: a release lost with the connection leaves the key down.
    XSync(dpy, False);
    if (editor == None) {
        std::printf("%lld\n", released);
        return 0;
    }
    waitModified(editor, monoUs() + 60000000);
    std::printf("%lld %lld\n", released, nowUs());
    return 0;
}

int key(const char* combo) {
    const std::vector<KeyCode> keys = keycodes(combo);
    const long long at = nowUs();
    press(keys);
    release(keys);
    XSync(dpy, False);
    std::printf("%lld\n", at);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    dpy = XOpenDisplay(nullptr);
    if (!dpy) fail("cannot open the display");
    int error = 0;
    if (!XFixesQueryExtension(dpy, &fixesEvent, &error)) fail("no XFixes");
    self = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, self, PropertyChangeMask);
    if (mode == "floor" && argc == 4) return floorCycle(editorArg(argv[2]), argv[3]);
    if (mode == "copy" && argc == 4) return copyOnly(editorArg(argv[2]), argv[3]);
    if (mode == "hotkey" && argc == 3) return hotkey(editorArg(argv[2]));
    if (mode == "key" && argc == 3) return key(argv[2]);
    std::fprintf(stderr, "usage: x11_floor floor EDITOR OUT | copy EDITOR OUT | hotkey EDITOR | key COMBO\n");
    return 2;
}
