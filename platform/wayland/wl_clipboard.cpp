/*
 * Reads and serves the clipboard through the wlr data-control protocol. The device's events
 * announce offers, gather their MIME types and then name one as the selection, which getText reads
 * through a pipe. In the other direction, setText and empty only record a wish between open and
 * close, and close carries it out. A paste elsewhere then triggers sendRequested, whose answer
 * writeReady feeds out from the GLib main loop. While m_source is set, the program owns the
 * selection and m_ownText is what it serves.
 */
#include "platform/wayland/wl_clipboard.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/gtk/gtk_timing.h"
#include "platform/wayland/wl_clipboard_keeper.h"
#include "platform/wayland/wl_clipboard_text.h"
#include "wlr-data-control-unstable-v1-client.h"

namespace wldesk {

namespace {

WlClipboard& self(void* data) {
    return *static_cast<WlClipboard*>(data);
}

void onOfferMime(void* data, zwlr_data_control_offer_v1* offer, const char* mime) {
    self(data).mimeOffered(offer, mime);
}
const zwlr_data_control_offer_v1_listener kOfferListener{onOfferMime};

void onDataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    // The listener must be attached before the offer's MIME events, which follow at once, are
    // dispatched; otherwise those types would be lost.
    zwlr_data_control_offer_v1_add_listener(offer, &kOfferListener, data);
    self(data).offerStarted(offer);
}
void onSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    self(data).selectionChanged(offer);
}
void onFinished(void* data, zwlr_data_control_device_v1*) {
    self(data).deviceFinished();
}
void onPrimarySelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    self(data).primaryChanged(offer);
}
const zwlr_data_control_device_v1_listener kDeviceListener{onDataOffer, onSelection, onFinished,
                                                           onPrimarySelection};

void onSend(void* data, zwlr_data_control_source_v1* source, const char* mime, int32_t fd) {
    self(data).sendRequested(source, mime, fd);
}
void onCancelled(void* data, zwlr_data_control_source_v1* source) {
    self(data).sourceCancelled(source);
}
const zwlr_data_control_source_v1_listener kSourceListener{onSend, onCancelled};

}  // namespace

// One answer to a paste, written as the reader takes it, so a slow reader never blocks.
struct WlClipboard::Write {
    WlClipboard* owner;
    int fd;
    std::string data;
    std::size_t offset = 0;
    guint watch = 0;
};

WlClipboard::WlClipboard(gtkdesk::GtkCore& core, WlConnection& connection, WlClipboardTimings timings)
    : m_core(core), m_connection(connection), m_timings(timings), m_viewers(core) {}

WlClipboard::~WlClipboard() {
    for (auto& w : m_writes) {
        g_source_remove(w->watch);
        ::close(w->fd);
    }
    for (Offer& o : m_offers) zwlr_data_control_offer_v1_destroy(o.offer);
    if (m_selection.offer) zwlr_data_control_offer_v1_destroy(m_selection.offer);
    if (m_source) zwlr_data_control_source_v1_destroy(m_source);
    if (m_device) zwlr_data_control_device_v1_destroy(m_device);
    if (m_manager) zwlr_data_control_manager_v1_destroy(m_manager);
    m_connection.flush();
}

bool WlClipboard::start() {
    // Version 2 brings the primary selection event that kDeviceListener handles.
    m_manager = static_cast<zwlr_data_control_manager_v1*>(
        m_connection.bind(&zwlr_data_control_manager_v1_interface, 2));
    wl_seat* seat = m_connection.seat();
    if (!m_manager || !seat) return false;
    m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, seat);
    zwlr_data_control_device_v1_add_listener(m_device, &kDeviceListener, this);
    // The selection there is now arrives with the device's first events.
    return m_connection.roundtrip();
}

void WlClipboard::offerStarted(zwlr_data_control_offer_v1* offer) {
    m_offers.push_back({offer, {}});
}

void WlClipboard::mimeOffered(zwlr_data_control_offer_v1* offer, const char* mime) {
    for (Offer& o : m_offers)
        if (o.offer == offer) o.mimeTypes.emplace_back(mime);
}

// Moves the matching offer from m_offers to m_selection, and with it the duty to destroy it. A
// null offer means an empty clipboard: nothing matches, m_selection stays blank, and the viewers
// are still told.
void WlClipboard::selectionChanged(zwlr_data_control_offer_v1* offer) {
    if (m_selection.offer) zwlr_data_control_offer_v1_destroy(m_selection.offer);
    m_selection = {};
    const auto it =
        std::find_if(m_offers.begin(), m_offers.end(), [&](const Offer& o) { return o.offer == offer; });
    if (it != m_offers.end()) {
        m_selection = std::move(*it);
        m_offers.erase(it);
    }
    m_viewers.notify();
}

void WlClipboard::primaryChanged(zwlr_data_control_offer_v1* offer) {
    // Only the clipboard concerns the cycle.
    const auto it =
        std::find_if(m_offers.begin(), m_offers.end(), [&](const Offer& o) { return o.offer == offer; });
    // The entry leaves the list before the proxy is destroyed, or the destructor would destroy it
    // a second time.
    if (it != m_offers.end()) m_offers.erase(it);
    if (offer) zwlr_data_control_offer_v1_destroy(offer);
}

void WlClipboard::deviceFinished() {
    if (m_device) zwlr_data_control_device_v1_destroy(m_device);
    m_device = nullptr;
}

bool WlClipboard::open(WindowHandle) {
    if (m_open) return false;
    m_open = true;
    m_emptied = false;
    m_pendingSet = false;
    return true;
}

platform::ClipboardText WlClipboard::getText() {
    using Outcome = platform::ClipboardText::Outcome;
    if (!m_open) return {};
    // Notices still in the socket would make this answer about an older selection.
    m_connection.roundtrip();
    // Our own text is answered directly. Reading it through a pipe would wait on sendRequested,
    // which this thread could not dispatch while blocked in poll.
    if (m_source) return {Outcome::text, m_ownText};
    if (!m_selection.offer) return {};
    const char* type = bestTextType(m_selection.mimeTypes);
    if (!type) return {};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    zwlr_data_control_offer_v1_receive(m_selection.offer, type, fds[1]);
    // The request must leave before the wait starts. Our copy of the write end is then closed,
    // since the read loop meets end of file only once no writer holds the pipe.
    m_connection.flush();
    ::close(fds[1]);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // The owner has the whole read timeout between two pieces of its text.
        const int ready = poll(&p, 1, static_cast<int>(m_timings.readTimeoutMs));
        if (ready < 0 && errno == EINTR) continue;
        // Zero is a timeout and a negative value a poll error; both discard the bytes read so far
        // and report noAnswer instead of a cut text.
        if (ready <= 0) {
            ::close(fds[0]);
            return {Outcome::noAnswer, {}};
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    platform::ClipboardText text = textFromBytes(type, std::move(bytes));
    if (text.outcome == Outcome::text) gtkdesk::timingMark("clipboard-read");
    return text;
}

bool WlClipboard::empty() {
    if (!m_open) return false;
    // Nothing reaches the compositor yet: a setText recorded earlier in this session is dropped,
    // and close does the clearing.
    m_emptied = true;
    m_pendingSet = false;
    return true;
}

bool WlClipboard::setText(const std::string& text) {
    if (!m_open) return false;
    m_pending = text;
    m_pendingSet = true;
    return true;
}

bool WlClipboard::close() {
    if (!m_open) return false;
    m_open = false;
    // New text wins over emptying, because its source replaces the old selection anyway. After
    // open, empty, setText("a") and close, at most one set_selection request is sent.
    if (m_pendingSet) {
        own(m_pending);
        m_pending.clear();
    } else if (m_emptied && m_device) {
        zwlr_data_control_device_v1_set_selection(m_device, nullptr);
        if (m_source) zwlr_data_control_source_v1_destroy(m_source);
        m_source = nullptr;
        m_connection.flush();
    }
    m_pendingSet = m_emptied = false;
    return true;
}

void WlClipboard::own(const std::string& text) {
    if (!m_manager || !m_device) return;
    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(m_manager);
    zwlr_data_control_source_v1_add_listener(source, &kSourceListener, this);
    // The types are offered before set_selection, since the protocol forbids adding any to a
    // source already used there.
    for (const char* type : kTextTypes) zwlr_data_control_source_v1_offer(source, type);
    zwlr_data_control_device_v1_set_selection(m_device, source);
    if (m_source) zwlr_data_control_source_v1_destroy(m_source);
    m_source = source;
    m_ownText = text;
    m_connection.flush();
}

void WlClipboard::sendRequested(zwlr_data_control_source_v1* source, const char* mime, int fd) {
    // A request for a replaced source is turned down by closing the pipe, so this process sends
    // the reader no bytes.
    if (source != m_source) {
        ::close(fd);
        return;
    }
    std::string data = m_ownText;
    // STRING is Latin-1 by X11 convention, so the UTF-8 is converted: é goes from the bytes C3 A9
    // to the single E9, and a character outside Latin-1 becomes "?". A failed conversion gives an
    // empty answer.
    if (std::string(mime) == "STRING") {
        gsize written = 0;
        gchar* latin1 = g_convert_with_fallback(data.data(), static_cast<gssize>(data.size()), "ISO-8859-1",
                                                "UTF-8", "?", nullptr, &written, nullptr);
        data = latin1 ? std::string(latin1, written) : std::string();
        g_free(latin1);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto write = std::make_unique<Write>();
    write->owner = this;
    write->fd = fd;
    write->data = std::move(data);
    // The watch keeps the raw address, which stays valid when m_writes grows because the vector
    // holds unique_ptrs.
    write->watch = g_unix_fd_add(fd, G_IO_OUT, &WlClipboard::writeReady, write.get());
    m_writes.push_back(std::move(write));
}

// Writes until the pipe is full, then keeps the watch, with offset marking where to resume: if
// 65536 of 100000 bytes fit, the next call starts at 65536. When done or broken it closes the
// descriptor, the reader's end-of-text mark. Empty data goes straight to closing.
gboolean WlClipboard::writeReady(gint fd, GIOCondition condition, gpointer data) {
    auto* w = static_cast<Write*>(data);
    bool finished = (condition & (G_IO_ERR | G_IO_HUP)) != 0;
    while (!finished && w->offset < w->data.size()) {
        const ssize_t n = ::write(fd, w->data.data() + w->offset, w->data.size() - w->offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return G_SOURCE_CONTINUE;
        if (n <= 0) {
            finished = true;
            break;
        }
        w->offset += static_cast<std::size_t>(n);
    }
    if (w->offset >= w->data.size()) gtkdesk::timingMark("clipboard-served");
    ::close(fd);
    // The owner is read out first, since erase_if frees w.
    WlClipboard* owner = w->owner;
    std::erase_if(owner->m_writes, [w](const std::unique_ptr<Write>& p) { return p.get() == w; });
    return G_SOURCE_REMOVE;
}

// Clears m_source only when the cancelled source is the current one, so that getText turns to the
// new owner's offer.
void WlClipboard::sourceCancelled(zwlr_data_control_source_v1* source) {
    // Another client took the selection: what we served is its business now.
    if (source == m_source) m_source = nullptr;
    zwlr_data_control_source_v1_destroy(source);
}

WindowHandle WlClipboard::setClipboardViewer(WindowHandle viewer) {
    return m_viewers.add(viewer);
}

bool WlClipboard::changeClipboardChain(WindowHandle viewer, WindowHandle) {
    return m_viewers.remove(viewer);
}

void WlClipboard::handOver() {
    m_connection.roundtrip();  // a newer owner may have taken it meanwhile
    // The roundtrip may have run sourceCancelled; our text is then stale and must not displace the
    // newer owner's.
    if (!m_source) return;
    if (handOverToKeeper(m_ownText)) m_connection.roundtrip();
}

void WlClipboard::windowDestroyed(WindowHandle window) {
    m_viewers.remove(window);
}

}  // namespace wldesk
