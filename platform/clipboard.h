// The clipboard, its text format, and the viewer chain that reports changes.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// What a read of the clipboard's text format found.
struct ClipboardText {
    enum class Outcome {
        text,         // `bytes` holds the text
        none,         // no text: nothing there, data of another kind, or the clipboard is not open
        noAnswer,     // the program holding the clipboard did not answer in time
        undecodable,  // text was offered, but its bytes are not valid in the encoding it named
    };
    Outcome outcome = Outcome::none;
    // The whole text as its owner placed it, without the terminating NUL; a NUL inside is
    // kept, so the caller can tell that a C string would cut the text there.
    std::string bytes;

    bool isText() const { return outcome == Outcome::text; }
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Opens the clipboard for `owner`; false while another program holds it open.
    virtual bool open(WindowHandle owner) = 0;
    // The text format's bytes, or why there are none.
    virtual ClipboardText getText() = 0;
    // Clears every format and makes the opener the owner; false when not open.
    virtual bool empty() = 0;
    // Places `text` as the only text format (the clipboard owns the copy); false when not open.
    virtual bool setText(const std::string& text) = 0;
    // Closes it; false when it was not open.
    virtual bool close() = 0;

    // Joins the viewer chain at its head; returns the next viewer, kNoWindow when none.
    // A first WM_DRAWCLIPBOARD reaches `viewer` before this returns.
    virtual WindowHandle setClipboardViewer(WindowHandle viewer) = 0;
    // Leaves the viewer chain, naming the window that followed; false when it was not a member.
    virtual bool changeClipboardChain(WindowHandle viewer, WindowHandle next) = 0;

    // The cycle is about to type Control+C and waits for the copy: a desktop that must make
    // the copy show as a change prepares for it here. Nothing to report.
    virtual void beginCopyWait() {}
    // The wait has ended, with the copy or without it (the wait ran out): a desktop undoes
    // its preparation when nothing was copied. Nothing to report.
    virtual void endCopyWait() {}
};

}  // namespace platform
