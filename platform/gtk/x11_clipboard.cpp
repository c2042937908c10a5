#include "platform/gtk/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string_view>

#include "platform/gtk/gtk_timing.h"
#include "platform/gtk/gtk_utf8.h"

namespace gtkdesk {

namespace {

// Room for the ChangeProperty request's own fields (24 bytes, 28 with BIG-REQUESTS).
constexpr std::size_t kRequestHeaderBytes = 64;
// INCR chunks stay moderate even where the server takes huge requests: each one is held
// whole by the requestor and the server at once.
constexpr std::size_t kIncrChunkCap = 1024 * 1024;

// What one request may carry as property data: ICCCM asks for INCR only beyond it.
std::size_t requestDataLimit(Display* dpy) {
    long units = XExtendedMaxRequestSize(dpy);
    if (units == 0) units = XMaxRequestSize(dpy);
    // Every server takes at least 4096 units.
    return static_cast<std::size_t>(std::max(units, 4096L)) * 4 - kRequestHeaderBytes;
}

// Converts with explicit lengths: a NUL inside the text is kept.
std::string convertBytes(const std::string& bytes, const char* to, const char* from) {
    gsize written = 0;
    gchar* out = g_convert_with_fallback(bytes.data(), static_cast<gssize>(bytes.size()), to, from, "?",
                                         nullptr, &written, nullptr);
    std::string s = out ? std::string(out, written) : std::string();
    g_free(out);
    return s;
}

std::string latin1ToUtf8(const std::string& bytes) {
    return convertBytes(bytes, "UTF-8", "ISO-8859-1");
}

std::string utf8ToLatin1(const std::string& utf8) {
    return convertBytes(utf8, "ISO-8859-1", "UTF-8");
}

// Whether the bytes are UTF-8; a NUL is a character like any other here.
bool isUtf8(const std::string& bytes) {
    std::size_t from = 0;
    while (from <= bytes.size()) {
        const std::size_t nul = std::min(bytes.find('\0', from), bytes.size());
        if (!g_utf8_validate(bytes.data() + from, static_cast<gssize>(nul - from), nullptr)) return false;
        from = nul + 1;
    }
    return true;
}

struct Match {
    bool (*fn)(const XEvent&, const X11Clipboard&);
    const X11Clipboard* self;
};

Bool xPredicate(Display*, XEvent* event, XPointer arg) {
    const auto* m = reinterpret_cast<const Match*>(arg);
    return m->fn(*event, *m->self) ? True : False;
}

}  // namespace

X11Clipboard::X11Clipboard(X11Core& core, ClipboardTimings timings) : m_core(core), m_timings(timings) {
    X11Context& x = m_core.x;
    Display* dpy = x.display();
    m_window = XCreateSimpleWindow(dpy, x.root(), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(dpy, m_window, PropertyChangeMask);
    m_clipboard = x.atom("CLIPBOARD");
    m_utf8 = x.atom("UTF8_STRING");
    m_targets = x.atom("TARGETS");
    m_incr = x.atom("INCR");
    m_property = x.atom("SPELL_CLIPBOARD_DATA");
    m_maxPropertyBytes = requestDataLimit(dpy);
    if (timings.maxPropertyBytes) m_maxPropertyBytes = std::min(m_maxPropertyBytes, timings.maxPropertyBytes);
    m_incrChunk = std::min(m_maxPropertyBytes, kIncrChunkCap);
    int eventBase = 0, errorBase = 0;
    if (XFixesQueryExtension(dpy, &eventBase, &errorBase)) {
        m_xfixesEvent = eventBase + XFixesSelectionNotify;
        XFixesSelectSelectionInput(dpy, m_window, m_clipboard, XFixesSetSelectionOwnerNotifyMask);
        // XFixes tells of changes from now on, not of the owner there already is.
        m_lastOwner = XGetSelectionOwner(dpy, m_clipboard);
    }
    XFlush(dpy);
}

X11Clipboard::~X11Clipboard() {
    Display* dpy = m_core.x.display();
    for (const auto& t : m_incrOut) m_core.x.trapped([&] { XSelectInput(dpy, t.requestor, NoEventMask); });
    XDestroyWindow(dpy, m_window);
    XFlush(dpy);
}

bool X11Clipboard::isOwnWindow(Window w) {
    return w && w == m_window;
}

// ---- open, read, write, close ------------------------------------------------------------

bool X11Clipboard::open(WindowHandle owner) {
    // No lock exists on X11; only an opening by another window while open is refused.
    if (m_open && m_openedBy != owner) return false;
    m_open = true;
    m_openedBy = owner;
    m_emptied = false;
    m_pending.reset();
    return true;
}

platform::ClipboardText X11Clipboard::getText() {
    using Outcome = platform::ClipboardText::Outcome;
    if (!m_open) return {};
    if (m_pending) return {Outcome::text, *m_pending};
    if (m_emptied) return {};
    return readSelection();
}

bool X11Clipboard::empty() {
    if (!m_open) return false;
    m_emptied = true;
    m_pending.reset();
    return true;
}

bool X11Clipboard::setText(const std::string& text) {
    if (!m_open) return false;
    m_pending = text;
    return true;
}

bool X11Clipboard::close() {
    if (!m_open) return false;
    m_open = false;
    // One change per open and close, as Windows reports one at CloseClipboard.
    if (m_pending)
        own(validUtf8(*m_pending), Take::text);
    else if (m_emptied)
        own({}, Take::clear);
    m_pending.reset();
    m_emptied = false;
    return true;
}

bool X11Clipboard::own(const std::string& utf8, Take kind) {
    Display* dpy = m_core.x.display();
    const bool clear = kind == Take::clear || kind == Take::quietClear;
    // XFixes has told of every change so far (the copy being checked among them): no need
    // to ask the server who owns it.
    const Window previous = m_xfixesEvent >= 0 ? m_lastOwner : XGetSelectionOwner(dpy, m_clipboard);
    // CurrentTime, not an event's time: a stale time makes the request a silent no-op.
    XSetSelectionOwner(dpy, m_clipboard, clear ? None : m_window, CurrentTime);
    const Window owner = XGetSelectionOwner(dpy, m_clipboard);
    m_lastOwner = owner;
    if (kind != Take::sentinel) cancelRestore();
    m_holdsSentinel = false;
    if (clear) {
        if (owner != None) return false;
        m_kept.clear();
        m_takes.push_back(kind);
        return true;
    }
    if (owner != m_window) return false;
    m_ownText = utf8;
    m_kept.clear();
    m_ownedSince = CurrentTime;
    m_holdsSentinel = kind == Take::sentinel;
    if (kind == Take::text) timingMark("clipboard-owned");
    m_takes.push_back(kind);
    // The previous owner's own copy is what we paste anyway when we serve just what we read
    // from it (a text without misspellings): then it may paste that first without harm.
    const bool sameAsRead = previous == m_readFrom && utf8.size() == m_readSize &&
                            std::hash<std::string_view>{}(utf8) == m_readHash;
    m_readFrom = None;
    if (kind == Take::text && previous != None && !isOwnWindow(previous) && !sameAsRead)
        awaitPreviousOwner(previous);
    return true;
}

void X11Clipboard::awaitPreviousOwner(Window previous) {
    // The client that held the clipboard may go on pasting its own copy until it has seen
    // the change (a Control+V typed meanwhile pastes the old text); one that watches the
    // clipboard asks the new owner for its targets then. Wait for that, bounded, and serve
    // what is asked meanwhile.
    if (isSilentClient(previous)) return;
    Display* dpy = m_core.x.display();
    const gint64 deadline = g_get_monotonic_time() + gint64{m_timings.previousOwnerMs} * 1000;
    XEvent event{};
    while (waitFor(event, deadline, [](const XEvent& e, const X11Clipboard& self) {
        return e.type == SelectionRequest && e.xselectionrequest.owner == self.m_window;
    })) {
        const XSelectionRequestEvent request = event.xselectionrequest;
        serve(request);
        if (request.target == m_targets && m_core.x.sameClient(request.requestor, previous)) {
            XFlush(dpy);
            timingMark("clipboard-previous-owner-asked");
            std::erase_if(m_missedOnce, [&](Window w) { return m_core.x.sameClient(w, previous); });
            return;
        }
    }
    // Two waits in a row without an ask: this client does not ask (a single miss may be a
    // client that was slow to).
    if (std::erase_if(m_missedOnce, [&](Window w) { return m_core.x.sameClient(w, previous); }) > 0)
        m_silentClients.push_back(previous);
    else
        m_missedOnce.push_back(previous);
}

bool X11Clipboard::isSilentClient(Window w) {
    return std::any_of(m_silentClients.begin(), m_silentClients.end(),
                       [&](Window silent) { return m_core.x.sameClient(silent, w); });
}

void X11Clipboard::beginCopyWait() {
    // XFixes reports every copy without the clipboard changing hands first: a claim
    // would drop the owner's other formats and its data at our exit, and some
    // applications lose the copy that follows a change of owner.
    if (m_xfixesEvent >= 0) return;
    // A press within the wait of another keeps what the clipboard held before the first.
    if (!m_restorePending) m_before = snapshot();
    cancelRestore();
    // The claim serves what the clipboard held, so a paste while the press waits still
    // gets it; only the owner changes.
    const bool heldText = m_before && m_before->kind == Before::Kind::text;
    if (!own(heldText ? m_before->text : std::string(), Take::sentinel)) {
        m_before.reset();
        return;
    }
    if (m_before && m_before->kind == Before::Kind::targets) m_kept = m_before->targets;
    m_restorePending = m_before.has_value();
}

void X11Clipboard::endCopyWait() {
    if (!m_restorePending) return;
    m_restorePending = false;
    restoreBefore();
}

std::optional<X11Clipboard::Before> X11Clipboard::snapshot() {
    Display* dpy = m_core.x.display();
    const Window owner = XGetSelectionOwner(dpy, m_clipboard);
    if (owner == None) return Before{};
    if (isOwnWindow(owner)) {
        if (m_holdsSentinel) return std::nullopt;  // an earlier press's claim, with nothing known
        if (!m_kept.empty()) return Before{Before::Kind::targets, {}, m_kept};
        return Before{Before::Kind::text, m_ownText, {}};
    }
    GdkWindow* known = gdk_x11_window_lookup_for_display(gdk_display_get_default(), owner);
    if (known && gdk_window_get_window_type(known) != GDK_WINDOW_FOREIGN) {
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        if (!text) return std::nullopt;
        Before before{Before::Kind::text, text, {}};
        g_free(text);
        return before;
    }
    // Another owner: every text target it lists, exactly as it answers it.
    const Reply listed = convert(m_targets);
    if (listed.kind != Reply::Kind::data || listed.format != 32) return std::nullopt;
    const auto* atoms = reinterpret_cast<const long*>(listed.data.data());
    const std::size_t count = listed.data.size() / sizeof(long);
    Before before{Before::Kind::targets, {}, {}};
    // The press waits for this: an owner with many or slow targets keeps those read in time.
    const gint64 until = g_get_monotonic_time() + gint64{m_timings.readTimeoutMs} * 1000;
    for (std::size_t i = 0; i < count && g_get_monotonic_time() < until; ++i) {
        const Atom target = static_cast<Atom>(atoms[i]);
        if (target == m_targets || target == None) continue;
        char* name = XGetAtomName(dpy, target);
        if (!name) continue;
        const std::string n = name;
        XFree(name);
        const bool text = n == "UTF8_STRING" || n == "STRING" || n == "TEXT" || n == "COMPOUND_TEXT" ||
                          n == "C_STRING" || n.rfind("text/", 0) == 0;
        if (!text) continue;
        Reply reply = convert(target);
        if (reply.kind == Reply::Kind::silent) break;
        if (reply.kind == Reply::Kind::data && reply.format == 8)
            before.targets.push_back({target, reply.type, std::move(reply.data)});
    }
    if (before.targets.empty()) return std::nullopt;
    return before;
}

void X11Clipboard::restoreBefore() {
    std::optional<Before> before = std::move(m_before);
    m_before.reset();
    // Only the press's own claim is undone; any later change stands.
    if (!before || !m_holdsSentinel || XGetSelectionOwner(m_core.x.display(), m_clipboard) != m_window)
        return;
    // The claim already serves the earlier text; an empty clipboard is empty again. No new
    // claim is made: a late copy stamped before it would be refused.
    m_holdsSentinel = false;
    if (before->kind == Before::Kind::nothing) own({}, Take::quietClear);
}

// What we serve as text when we serve another owner's targets.
std::string X11Clipboard::keptText() const {
    X11Context& x = m_core.x;
    for (const Atom want : {m_utf8, x.atom("text/plain;charset=utf-8")})
        for (const Served& s : m_kept)
            if (s.target == want && (s.type == m_utf8 || s.type == want) && isUtf8(s.data)) return s.data;
    for (const Served& s : m_kept)
        if (s.type == XA_STRING) return latin1ToUtf8(s.data);
    return {};
}

platform::ClipboardText X11Clipboard::readSelection() {
    Display* dpy = m_core.x.display();
    const Window owner = XGetSelectionOwner(dpy, m_clipboard);
    platform::ClipboardText read = readSelectionOf(owner);
    m_readFrom = None;
    if (read.isText() && owner != None && !isOwnWindow(owner)) {
        m_readFrom = owner;
        m_readSize = read.bytes.size();
        m_readHash = std::hash<std::string_view>{}(read.bytes);
    }
    return read;
}

platform::ClipboardText X11Clipboard::readSelectionOf(Window owner) {
    using Outcome = platform::ClipboardText::Outcome;
    if (owner == None) return {};
    // Never ask ourselves: nobody would answer while this thread waits.
    if (isOwnWindow(owner)) return {Outcome::text, m_kept.empty() ? m_ownText : keptText()};
    // GDK also wraps other clients' windows it has met; only its own are ours.
    GdkWindow* known = gdk_x11_window_lookup_for_display(gdk_display_get_default(), owner);
    if (known && gdk_window_get_window_type(known) != GDK_WINDOW_FOREIGN) {
        // Copied from one of the program's own fields: GTK converts its own selection locally.
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        if (!text) return {};
        std::string s = text;
        g_free(text);
        return {Outcome::text, s};
    }

    // Nearly every owner serves UTF8_STRING: asked for it at once, the read saves the round
    // trip through the owner that listing its targets costs. Anything else it answers is
    // read as before, from its list.
    Reply direct = convert(m_utf8);
    if (direct.kind == Reply::Kind::silent) return {Outcome::noAnswer, {}};
    if (direct.kind == Reply::Kind::data && direct.format == 8 && direct.type == m_utf8 &&
        isUtf8(direct.data)) {
        timingMark("clipboard-read");
        return {Outcome::text, std::move(direct.data)};
    }

    X11Context& x = m_core.x;
    const Atom textPlainUtf8 = x.atom("text/plain;charset=utf-8");
    const Atom text = x.atom("TEXT");
    const Atom textPlain = x.atom("text/plain");
    // The text targets known here, best first; those the owner lists are asked in this order.
    const Atom preferred[] = {m_utf8, XA_STRING, textPlainUtf8, text, textPlain};
    std::vector<Atom> ask;
    const Reply listed = convert(m_targets);
    if (listed.kind == Reply::Kind::silent) return {Outcome::noAnswer, {}};
    if (listed.kind == Reply::Kind::data && listed.format == 32 &&
        (listed.type == XA_ATOM || listed.type == m_targets)) {
        const auto* atoms = reinterpret_cast<const long*>(listed.data.data());
        const std::size_t count = listed.data.size() / sizeof(long);
        for (const Atom want : preferred)
            if (std::any_of(atoms, atoms + count, [&](long a) { return static_cast<Atom>(a) == want; }))
                ask.push_back(want);
    } else {
        // An old owner that lists nothing: the two text targets every owner should serve.
        ask = {m_utf8, XA_STRING};
    }
    for (const Atom target : ask) {
        const Reply reply = convert(target);
        if (reply.kind == Reply::Kind::silent) return {Outcome::noAnswer, {}};
        if (reply.kind != Reply::Kind::data || reply.format != 8) continue;
        // The answer's type says what the bytes are; anything but text is no text.
        if (reply.type == XA_STRING) return {Outcome::text, latin1ToUtf8(reply.data)};  // STRING is Latin-1
        const bool utf8 = reply.type == m_utf8 || reply.type == textPlainUtf8 ||
                          (reply.type == textPlain && target == textPlain);
        if (!utf8) continue;
        if (!isUtf8(reply.data)) return {Outcome::undecodable, {}};
        timingMark("clipboard-read");
        return {Outcome::text, reply.data};
    }
    return {};
}

bool X11Clipboard::waitFor(XEvent& out, const gint64 deadline,
                           bool (*match)(const XEvent&, const X11Clipboard&)) {
    Display* dpy = m_core.x.display();
    Match m{match, this};
    XFlush(dpy);
    while (true) {
        if (XCheckIfEvent(dpy, &out, xPredicate, reinterpret_cast<XPointer>(&m))) return true;
        const gint64 left = deadline - g_get_monotonic_time();
        if (left <= 0) return false;
        pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
        poll(&pfd, 1, static_cast<int>(std::min<gint64>(left / 1000 + 1, 20)));
    }
}

X11Clipboard::Reply X11Clipboard::convert(Atom target) {
    Display* dpy = m_core.x.display();
    XDeleteProperty(dpy, m_window, m_property);
    XConvertSelection(dpy, m_clipboard, target, m_property, m_window, CurrentTime);
    XEvent event{};
    gint64 deadline = g_get_monotonic_time() + gint64{m_timings.readTimeoutMs} * 1000;
    const bool answered = waitFor(event, deadline, [](const XEvent& e, const X11Clipboard& self) {
        return e.type == SelectionNotify && e.xselection.requestor == self.m_window &&
               e.xselection.selection == self.m_clipboard;
    });
    Reply reply;
    if (!answered) {
        reply.kind = Reply::Kind::silent;
        return reply;
    }
    if (event.xselection.property == None) return reply;

    auto readProperty = [&](std::string& out, Atom& type, int& format) {
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int rc = XGetWindowProperty(dpy, m_window, m_property, 0, LONG_MAX / 4, True, AnyPropertyType,
                                          &type, &format, &count, &after, &data);
        if (rc != Success) return false;
        const std::size_t itemSize = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
        if (data) out.assign(reinterpret_cast<char*>(data), count * itemSize);
        if (data) XFree(data);
        return true;
    };
    std::string data;
    Atom type = None;
    int format = 0;
    if (!readProperty(data, type, format) || type == None) return reply;
    if (type == m_incr) {
        // Large data comes in chunks: each deletion of the property asks for the next one.
        data.clear();
        type = None;
        while (true) {
            deadline = g_get_monotonic_time() + gint64{m_timings.readTimeoutMs} * 1000;
            const bool more = waitFor(event, deadline, [](const XEvent& e, const X11Clipboard& self) {
                return e.type == PropertyNotify && e.xproperty.window == self.m_window &&
                       e.xproperty.atom == self.m_property && e.xproperty.state == PropertyNewValue;
            });
            if (!more) {
                reply.kind = Reply::Kind::silent;
                return reply;
            }
            std::string chunk;
            Atom chunkType = None;
            int chunkFormat = 0;
            if (!readProperty(chunk, chunkType, chunkFormat)) return reply;
            // A notice whose property is already gone is the stale one of the INCR
            // announcement; the transfer ends with an empty chunk of a real type.
            if (chunkType == None) continue;
            if (chunk.empty()) break;
            data += chunk;
            type = chunkType;
            format = chunkFormat;
        }
        if (type == None) return reply;
    }
    reply.kind = Reply::Kind::data;
    reply.type = type;
    reply.format = format;
    reply.data = std::move(data);
    return reply;
}

// ---- serving ----------------------------------------------------------------------------

void X11Clipboard::sendData(Window requestor, Atom property, Atom type, std::string data) {
    Display* dpy = m_core.x.display();
    if (data.size() > m_maxPropertyBytes) {
        const long size = static_cast<long>(data.size());
        XSelectInput(dpy, requestor, PropertyChangeMask);
        XChangeProperty(dpy, requestor, property, m_incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        m_incrOut.push_back({requestor, property, type, std::move(data), 0});
        return;
    }
    XChangeProperty(dpy, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

bool X11Clipboard::serveTarget(Window requestor, Atom target, Atom property) {
    X11Context& x = m_core.x;
    Display* dpy = x.display();
    const Atom textPlainUtf8 = x.atom("text/plain;charset=utf-8");
    const Atom textPlain = x.atom("text/plain");
    const Atom timestamp = x.atom("TIMESTAMP");
    if (target == m_targets) {
        std::vector<Atom> targets{m_targets, timestamp};
        if (m_kept.empty())
            targets.insert(targets.end(), {m_utf8, XA_STRING, x.atom("TEXT"), textPlainUtf8, textPlain});
        for (const Served& s : m_kept) targets.push_back(s.target);
        XChangeProperty(dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        return true;
    }
    if (target == timestamp) {
        const long stamp = static_cast<long>(m_ownedSince);
        XChangeProperty(dpy, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&stamp), 1);
        return true;
    }
    if (!m_kept.empty()) {
        for (const Served& s : m_kept) {
            if (s.target != target) continue;
            sendData(requestor, property, s.type, s.data);
            return true;
        }
        return false;
    }
    if (target == m_utf8 || target == textPlainUtf8 || target == x.atom("TEXT")) {
        sendData(requestor, property, target == x.atom("TEXT") ? m_utf8 : target, m_ownText);
    } else if (target == XA_STRING || target == textPlain) {
        sendData(requestor, property, target, utf8ToLatin1(m_ownText));  // STRING is Latin-1
    } else {
        return false;
    }
    return true;
}

void X11Clipboard::serve(const XSelectionRequestEvent& request) {
    X11Context& x = m_core.x;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.property = None;
    reply.time = request.time;
    // The server sends a request only to the selection's owner: the one that names our window
    // came while the clipboard was ours, and is served without asking the server again (a
    // round trip in every paste's way).
    const bool owner = request.selection == m_clipboard && request.owner == m_window;
    // Old clients name no property; the target then serves as one.
    const Atom property = request.property ? request.property : request.target;
    x.trapped([&] {
        if (owner && serveTarget(request.requestor, request.target, property)) reply.property = property;
        if (reply.property != None) timingMark("clipboard-served");
        XSendEvent(x.display(), request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    });
}

void X11Clipboard::continueIncr(const XPropertyEvent& event) {
    auto it = std::find_if(m_incrOut.begin(), m_incrOut.end(), [&](const IncrOut& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (it == m_incrOut.end() || event.state != PropertyDelete) return;
    X11Context& x = m_core.x;
    const std::size_t n = std::min(m_incrChunk, it->data.size() - it->offset);
    const int error = x.trapped([&] {
        XChangeProperty(x.display(), it->requestor, it->property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(it->data.data() + it->offset),
                        static_cast<int>(n));
    });
    it->offset += n;
    if (n == 0 || error) {  // the empty chunk ends the transfer
        x.trapped([&] { XSelectInput(x.display(), it->requestor, NoEventMask); });
        m_incrOut.erase(it);
    }
}

// ---- hand-over at exit -------------------------------------------------------------------

void X11Clipboard::handOver() {
    X11Context& x = m_core.x;
    Display* dpy = x.display();
    // A press still waiting for its copy puts back what was there first.
    endCopyWait();
    if (XGetSelectionOwner(dpy, m_clipboard) != m_window || m_holdsSentinel) return;
    const Atom manager = x.atom("CLIPBOARD_MANAGER");
    if (XGetSelectionOwner(dpy, manager) == None) return;
    // The targets worth keeping: every text target we serve.
    std::vector<Atom> targets;
    if (m_kept.empty())
        targets = {m_utf8, XA_STRING, x.atom("text/plain;charset=utf-8"), x.atom("text/plain")};
    for (const Served& s : m_kept) targets.push_back(s.target);
    const Atom property = x.atom("SPELL_SAVE_TARGETS");
    XChangeProperty(dpy, m_window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
    XConvertSelection(dpy, manager, x.atom("SAVE_TARGETS"), property, m_window, CurrentTime);
    timingMark("clipboard-hand-over");
    // The manager asks us for the data meanwhile: serve it until it says it is done, bounded.
    const gint64 deadline = g_get_monotonic_time() + gint64{m_timings.handOverMs} * 1000;
    XEvent event{};
    while (waitFor(event, deadline, [](const XEvent& e, const X11Clipboard& self) {
        if (e.type == PropertyNotify)
            return std::any_of(self.m_incrOut.begin(), self.m_incrOut.end(),
                               [&](const IncrOut& t) { return t.requestor == e.xproperty.window; });
        return e.xany.window == self.m_window && (e.type == SelectionRequest || e.type == SelectionNotify);
    })) {
        if (event.type == SelectionNotify) {
            if (event.xselection.selection == manager) break;
        } else if (event.type == SelectionRequest) {
            serve(event.xselectionrequest);
        } else {
            continueIncr(event.xproperty);
        }
    }
    XFlush(dpy);
}

// ---- change notices -----------------------------------------------------------------------

void X11Clipboard::notifyViewers() {
    timingMark("clipboard-changed");
    const std::vector<WindowHandle> viewers = m_viewers;
    for (const WindowHandle w : viewers) m_core.dispatcher.deliver(w, platform::msg::drawClipboard, 0, 0);
}

bool X11Clipboard::handleEvent(const XEvent& event) {
    if (event.xany.window != m_window) {
        if (event.type == PropertyNotify && !m_incrOut.empty()) {
            const bool ours = std::any_of(m_incrOut.begin(), m_incrOut.end(), [&](const IncrOut& t) {
                return t.requestor == event.xproperty.window;
            });
            if (ours) {
                continueIncr(event.xproperty);
                return true;
            }
        }
        return false;
    }
    if (event.type == SelectionRequest) {
        serve(event.xselectionrequest);
    } else if (m_xfixesEvent >= 0 && event.type == m_xfixesEvent) {
        const auto& e = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (e.selection != m_clipboard || e.subtype != XFixesSetSelectionOwnerNotify) return true;
        m_lastOwner = e.owner;
        if (isOwnWindow(e.owner)) m_ownedSince = e.selection_timestamp;
        const bool ourClear = e.owner == None && !m_takes.empty() &&
                              (m_takes.front() == Take::clear || m_takes.front() == Take::quietClear);
        if (isOwnWindow(e.owner) || ourClear) {
            const Take take = m_takes.empty() ? Take::text : m_takes.front();
            if (!m_takes.empty()) m_takes.pop_front();
            if (take == Take::sentinel || take == Take::quietClear) return true;
        } else {
            // Another program changed it: the press's copy came, nothing is to be put back.
            cancelRestore();
            m_before.reset();
            m_holdsSentinel = false;
            m_kept.clear();
        }
        notifyViewers();
    }
    return true;  // nothing else on this window concerns GDK
}

WindowHandle X11Clipboard::setClipboardViewer(WindowHandle viewer) {
    if (!m_core.registry.dialog(viewer)) return platform::kNoWindow;
    if (std::find(m_viewers.begin(), m_viewers.end(), viewer) == m_viewers.end())
        m_viewers.insert(m_viewers.begin(), viewer);
    // The first notice on joining, before this returns (XFixes sends none for the owner
    // there is already).
    m_core.dispatcher.sendMessage(viewer, platform::msg::drawClipboard, 0, 0);
    return platform::kNoWindow;
}

bool X11Clipboard::changeClipboardChain(WindowHandle viewer, WindowHandle) {
    return std::erase(m_viewers, viewer) > 0;
}

void X11Clipboard::windowDestroyed(WindowHandle window) {
    std::erase(m_viewers, window);
}

}  // namespace gtkdesk
