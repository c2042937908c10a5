// The CLIPBOARD selection in the roles Windows gives its clipboard: reading text, owning
// and serving text, and change notices to the windows that joined the "viewer chain".
//
// X11 keeps no clipboard data: the owner serves every request itself for as long as it
// runs. There is no chain either: joined windows are kept in a list, each told of every
// change (XFixes reports it), and the "next viewer" is always none.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/gtk/x11_core.h"

namespace gtkdesk {

struct ClipboardTimings {
    unsigned readTimeoutMs = 1000;  // per request to another client
    unsigned handOverMs = 3000;     // for the clipboard manager to take the text at exit
    // For the client that held the clipboard to ask for our targets once we take it over.
    unsigned previousOwnerMs = 200;
    // The most bytes one property change may carry; larger data goes in INCR chunks of at
    // most this size. 0: what the X server takes in one request (tests set less, since
    // Xvfb's limit cannot be lowered).
    std::size_t maxPropertyBytes = 0;
};

class X11Clipboard final : public platform::Clipboard {
public:
    explicit X11Clipboard(X11Core& core, ClipboardTimings timings = {});
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool open(WindowHandle owner) override;
    platform::ClipboardText getText() override;
    bool empty() override;
    bool setText(const std::string& text) override;
    bool close() override;
    WindowHandle setClipboardViewer(WindowHandle viewer) override;
    bool changeClipboardChain(WindowHandle viewer, WindowHandle next) override;
    // Before the cycle's Control+C. Where XFixes reports changes of owner, nothing: every
    // copy announces itself, and the clipboard stays exactly as its owner left it. Without
    // XFixes (no change notices at all) it takes the selection, so that the application's
    // copy at least takes it back. The claim serves the text targets the clipboard held,
    // so a press that copies nothing keeps the text; an empty clipboard is emptied again
    // when the copy wait ends.
    void beginCopyWait() override;
    void endCopyWait() override;

    // At exit: a clipboard manager, when one runs, takes over the text we serve.
    void handOver();
    // A raw X event; true when it belonged to the clipboard (and GDK should not see it).
    bool handleEvent(const XEvent& event);
    void windowDestroyed(WindowHandle window);

private:
    // Our ownership changes; only `text` and `clear` are changes the viewers hear of.
    enum class Take { text, sentinel, clear, quietClear };
    // One target served as another owner answered it.
    struct Served {
        Atom target;
        Atom type;
        std::string data;
    };
    // What the selection held before a press's claim.
    struct Before {
        enum class Kind { nothing, text, targets } kind = Kind::nothing;
        std::string text;
        std::vector<Served> targets;
    };
    bool own(const std::string& utf8, Take kind);
    void awaitPreviousOwner(Window previous);
    bool isSilentClient(Window w);
    bool isOwnWindow(Window w);
    platform::ClipboardText readSelection();
    platform::ClipboardText readSelectionOf(Window owner);
    // One request to the owner: its answer's type and bytes, or why there are none.
    struct Reply {
        enum class Kind { data, refused, silent } kind = Kind::refused;
        Atom type = None;
        int format = 0;
        std::string data;  // 32-bit items come as the C longs Xlib hands out
    };
    Reply convert(Atom target);
    bool waitFor(XEvent& out, const gint64 deadline, bool (*match)(const XEvent&, const X11Clipboard&));
    std::optional<Before> snapshot();
    void restoreBefore();
    void cancelRestore() { m_restorePending = false; }
    std::string keptText() const;
    void sendData(Window requestor, Atom property, Atom type, std::string data);
    void serve(const XSelectionRequestEvent& request);
    bool serveTarget(Window requestor, Atom target, Atom property);
    void continueIncr(const XPropertyEvent& event);
    void notifyViewers();

    struct IncrOut {
        Window requestor;
        Atom property;
        Atom type;
        std::string data;
        std::size_t offset = 0;
    };

    X11Core& m_core;
    ClipboardTimings m_timings;
    // Clients (a window of each) that let the clipboard go without asking for our targets
    // within the wait, twice in a row: most editors never ask, and each paste into one would
    // wait the whole bound. Taking the clipboard from one of them waits no more.
    std::vector<Window> m_missedOnce;
    std::vector<Window> m_silentClients;
    Window m_window = 0;  // owns, requests and hears XFixes notices
    Atom m_clipboard = 0, m_utf8 = 0, m_targets = 0, m_incr = 0, m_property = 0;
    int m_xfixesEvent = -1;

    bool m_open = false;
    WindowHandle m_openedBy;
    bool m_emptied = false;
    std::optional<std::string> m_pending;

    std::string m_ownText;       // what we serve while we own the selection
    std::vector<Served> m_kept;  // or, when not empty, another owner's text targets as they were
    bool m_holdsSentinel = false;
    std::optional<Before> m_before;  // what the clipboard held before the press
    bool m_restorePending = false;   // a press's claim that its wait's end may have to undo
    Time m_ownedSince = CurrentTime;
    Window m_lastOwner = None;  // as the last XFixes notice handled, or our own claim, said
    // The text last read from another owner, as its size and hash, and that owner.
    Window m_readFrom = None;
    std::size_t m_readSize = 0;
    std::size_t m_readHash = 0;
    std::deque<Take> m_takes;  // our ownership changes whose XFixes notices are still due
    std::vector<IncrOut> m_incrOut;
    std::size_t m_maxPropertyBytes = 0;  // more goes by INCR
    std::size_t m_incrChunk = 0;
    std::vector<WindowHandle> m_viewers;
};

}  // namespace gtkdesk
