// The end-to-end tests' clipboard partner: owners that behave as real ones or badly, a
// clipboard manager, and a reader.
//
//   x_clip_tool own [--serve TARGET=FILE]... [--list TARGET]... [--answer-all TYPE=FILE]
//                   [--silent] [--reclaim N] [--ready FILE] [--selection NAME]
//       Takes CLIPBOARD (or the named selection) and serves each TARGET with the file's bytes (typed TARGET);
//       TARGETS lists them and the --list ones. --answer-all answers every other target with TYPE and that
//       file's bytes.
//       --silent never answers at all. --reclaim takes the selection back after each of
//       its first N losses. It exits when it loses the selection for good. --ready gets a
//       line each time it owns the selection.
//   x_clip_tool manager --saved FILE [--ready FILE]
//       Owns CLIPBOARD_MANAGER. On SAVE_TARGETS it reads the owner's UTF8_STRING, writes it
//       to --saved, takes CLIPBOARD and serves the text from then on.
//   x_clip_tool read [TARGET]
//       Prints CLIPBOARD's data for TARGET (UTF8_STRING by default); exit 1 when none.
//   x_clip_tool owner [SELECTION]
//       Prints the window id that owns the selection (CLIPBOARD by default; 0 for none).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

Display* dpy = nullptr;
Window win = 0;
Atom aClipboard, aTargets, aUtf8, aProperty, aIncr, aManager, aSaveTargets, aTimestamp;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "x_clip_tool: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void appendLine(const std::string& path, const std::string& line) {
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app);
    out << line << "\n";
}

Atom atom(const std::string& name) {
    return XInternAtom(dpy, name.c_str(), False);
}

// Waits up to `ms` for an event of this window (or any, for PropertyNotify on others).
bool nextEvent(XEvent& e, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        if (XPending(dpy)) {
            XNextEvent(dpy, &e);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count();
        if (ms >= 0 && left <= 0) return false;
        pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
        poll(&pfd, 1, ms < 0 ? -1 : static_cast<int>(left));
    }
}

void reply(const XSelectionRequestEvent& r, Atom property) {
    XSelectionEvent n{};
    n.type = SelectionNotify;
    n.display = dpy;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.property = property;
    n.time = r.time;
    XSendEvent(dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&n));
    XFlush(dpy);
}

struct Content {
    std::vector<std::pair<Atom, std::string>> served;  // target (and type), bytes
    std::vector<Atom> listed;                          // offered, answered by answerAll
    bool answerAll = false;
    Atom allType = None;
    std::string allData;
};

// Serves one request from `content`; small data only (the tests' texts are short).
void serve(const XSelectionRequestEvent& r, const Content& content) {
    const Atom property = r.property ? r.property : r.target;
    if (r.target == aTargets) {
        std::vector<Atom> list{aTargets};
        for (const auto& [t, data] : content.served) list.push_back(t);
        list.insert(list.end(), content.listed.begin(), content.listed.end());
        XChangeProperty(dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
        reply(r, property);
        return;
    }
    for (const auto& [t, data] : content.served) {
        if (t != r.target) continue;
        XChangeProperty(dpy, r.requestor, property, t, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        reply(r, property);
        return;
    }
    if (content.answerAll) {
        XChangeProperty(dpy, r.requestor, property, content.allType, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(content.allData.data()),
                        static_cast<int>(content.allData.size()));
        reply(r, property);
        return;
    }
    reply(r, None);
}

bool take(Atom selection) {
    XSetSelectionOwner(dpy, selection, win, CurrentTime);
    return XGetSelectionOwner(dpy, selection) == win;
}

int runOwn(int argc, char** argv) {
    Content content;
    bool silent = false;
    int reclaim = 0;
    std::string ready;
    Atom selection = aClipboard;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto pair = [&](std::string& name, std::string& file) {
            if (i + 1 >= argc) std::exit(2);
            const std::string v = argv[++i];
            const auto eq = v.find('=');
            if (eq == std::string::npos) std::exit(2);
            name = v.substr(0, eq);
            file = v.substr(eq + 1);
        };
        std::string name, file;
        if (a == "--serve") {
            pair(name, file);
            content.served.emplace_back(atom(name), readFile(file));
        } else if (a == "--answer-all") {
            pair(name, file);
            content.answerAll = true;
            content.allType = atom(name);
            content.allData = readFile(file);
        } else if (a == "--list" && i + 1 < argc) {
            content.listed.push_back(atom(argv[++i]));
        } else if (a == "--selection" && i + 1 < argc) {
            selection = atom(argv[++i]);
        } else if (a == "--silent") {
            silent = true;
        } else if (a == "--reclaim" && i + 1 < argc) {
            reclaim = std::atoi(argv[++i]);
        } else if (a == "--ready" && i + 1 < argc) {
            ready = argv[++i];
        } else {
            std::fprintf(stderr, "x_clip_tool own: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (!take(selection)) return 1;
    int owned = 1;
    appendLine(ready, "owned " + std::to_string(owned));
    XEvent e;
    while (nextEvent(e, -1)) {
        if (e.type == SelectionRequest) {
            if (!silent) serve(e.xselectionrequest, content);
        } else if (e.type == SelectionClear && e.xselectionclear.selection == selection) {
            if (reclaim-- <= 0) return 0;
            if (!take(selection)) return 1;
            appendLine(ready, "owned " + std::to_string(++owned));
        }
    }
    return 0;
}

// Asks the CLIPBOARD owner for a target; the bytes, or false when it gives none in time.
bool request(Atom selection, Atom target, std::string& out, Atom* typeOut = nullptr) {
    XDeleteProperty(dpy, win, aProperty);
    XConvertSelection(dpy, selection, target, aProperty, win, CurrentTime);
    XFlush(dpy);
    XEvent e;
    while (true) {
        if (!nextEvent(e, 5000)) return false;
        if (e.type == SelectionNotify && e.xselection.requestor == win) break;
    }
    if (e.xselection.property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(dpy, win, aProperty, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    if (type == aIncr) {
        if (data) XFree(data);
        out.clear();
        while (true) {
            if (!nextEvent(e, 5000)) return false;
            if (e.type != PropertyNotify || e.xproperty.atom != aProperty ||
                e.xproperty.state != PropertyNewValue)
                continue;
            XGetWindowProperty(dpy, win, aProperty, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                               &count, &after, &data);
            if (count == 0) {
                if (data) XFree(data);
                break;
            }
            out.append(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
    } else {
        out.assign(data ? reinterpret_cast<char*>(data) : "", data ? count : 0);
        if (data) XFree(data);
    }
    if (typeOut) *typeOut = type;
    return type != None;
}

int runManager(int argc, char** argv) {
    std::string saved, ready;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--saved")
            saved = argv[i + 1];
        else if (a == "--ready")
            ready = argv[i + 1];
    }
    if (saved.empty() || !take(aManager)) return 2;
    appendLine(ready, "manager");
    Content content;
    XEvent e;
    while (nextEvent(e, -1)) {
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent r = e.xselectionrequest;
        if (r.selection == aClipboard) {
            serve(r, content);
            continue;
        }
        if (r.selection != aManager) {
            reply(r, None);
            continue;
        }
        if (r.target == aTargets) {
            const Atom list[] = {aTargets, aSaveTargets, aTimestamp};
            XChangeProperty(dpy, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 3);
            reply(r, r.property);
            continue;
        }
        if (r.target != aSaveTargets) {
            reply(r, None);
            continue;
        }
        // Saves the text the owner serves, then serves it itself.
        std::string text;
        if (!request(aClipboard, aUtf8, text)) {
            reply(r, None);
            continue;
        }
        {
            std::ofstream out(saved + ".tmp", std::ios::binary);
            out << text;
        }
        std::rename((saved + ".tmp").c_str(), saved.c_str());
        content.served = {{aUtf8, text}};
        take(aClipboard);
        reply(r, r.property ? r.property : aSaveTargets);
        appendLine(ready, "saved");
    }
    return 0;
}

int runRead(int argc, char** argv) {
    const Atom target = argc > 2 ? atom(argv[2]) : aUtf8;
    std::string out;
    if (!request(aClipboard, target, out)) return 1;
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x_clip_tool own|manager|read|owner ...\n");
        return 2;
    }
    dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "x_clip_tool: no display\n");
        return 2;
    }
    win = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(dpy, win, PropertyChangeMask);
    aClipboard = atom("CLIPBOARD");
    aTargets = atom("TARGETS");
    aUtf8 = atom("UTF8_STRING");
    aProperty = atom("X_CLIP_TOOL_DATA");
    aIncr = atom("INCR");
    aManager = atom("CLIPBOARD_MANAGER");
    aSaveTargets = atom("SAVE_TARGETS");
    aTimestamp = atom("TIMESTAMP");
    const std::string mode = argv[1];
    int rc = 2;
    if (mode == "own") {
        rc = runOwn(argc, argv);
    } else if (mode == "manager") {
        rc = runManager(argc, argv);
    } else if (mode == "read") {
        rc = runRead(argc, argv);
    } else if (mode == "owner") {
        const Atom selection = argc > 2 ? atom(argv[2]) : aClipboard;
        std::printf("%lu\n", static_cast<unsigned long>(XGetSelectionOwner(dpy, selection)));
        rc = 0;
    }
    XCloseDisplay(dpy);
    return rc;
}
