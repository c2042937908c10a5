// Keyboard input, the hotkey table, the clipboard and its viewer chain, other programs.
#include <algorithm>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_window.h"

namespace sim {

using platform::LParam;
using platform::WParam;
namespace vk = platform::vk;

namespace {

// For letters the virtual-key code equals the capital's character code.
constexpr int kVkC = 'C';
constexpr int kVkV = 'V';
constexpr int kVkDelete = 46;

// Set-1 scan codes of a US keyboard.
unsigned scanCodeOf(int code) {
    static const unsigned letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (code >= 'A' && code <= 'Z') return letters[code - 'A'];
    // The digits 1 to 9 run in sequence, so '3' gives 0x04 and '9' gives 0x0A. Zero follows the
    // nine on the keyboard and needs its own line.
    if (code >= '1' && code <= '9') return static_cast<unsigned>(0x02 + (code - '1'));
    if (code == '0') return 0x0B;
    // F5 is key 116 and gives 0x3F. F11 and F12 do not continue this run and are handled in the
    // switch.
    if (code >= 112 && code <= 121) return static_cast<unsigned>(0x3B + (code - 112));  // F1..F10
    switch (code) {
        case vk::shift:
            return 0x2A;
        case vk::control:
            return 0x1D;
        case vk::menu:
            return 0x38;
        case vk::lwin:
            return 0x5B;
        case vk::rwin:
            return 0x5C;
        case vk::escape:
            return 0x01;
        case vk::ret:
            return 0x1C;
        case ' ':
            return 0x39;
        case 122:
            return 0x57;  // F11
        case 123:
            return 0x58;  // F12
        case kVkDelete:
            return 0x53;
        default:
            // 0 means that the key has no scan code here, which is also what mapVirtualKey reports
            // for a key out of range.
            return 0;
    }
}

// A US layout's VkKeyScanA: virtual key in the low byte, 1 in the high byte for Shift.
std::int16_t usKeyScan(char ch) {
    // The unsigned copy keeps characters above 127 from turning negative where char is signed.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<std::int16_t>(c - 'a' + 'A');
    // A capital is its own key plus Shift, so 'A' gives 0x141 and 'a' gives 0x41.
    if (c >= 'A' && c <= 'Z') return static_cast<std::int16_t>(0x100 | c);
    if (c >= '0' && c <= '9') return static_cast<std::int16_t>(c);
    if (c == ' ') return 0x20;
    // The position in the string is the digit that carries the character: '%' is at index 5 and
    // gives 0x135.
    static const char shiftedDigits[] = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i)
        if (shiftedDigits[i] == ch) return static_cast<std::int16_t>(0x100 | ('0' + i));
    // One key with its two characters: '/' gives 0xBF, and '?' gives 0x1BF with the Shift bit.
    struct Oem {
        char plain, shifted;
        int code;
    };
    static const Oem oem[] = {{';', ':', 0xBA},  {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD},
                              {'.', '>', 0xBE},  {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB},
                              {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE}};
    for (const auto& o : oem) {
        if (o.plain == ch) return static_cast<std::int16_t>(o.code);
        if (o.shifted == ch) return static_cast<std::int16_t>(0x100 | o.code);
    }
    // No key types this character. A caller that keeps only the low byte of -1 ends up with
    // virtual key 255, which keybdEvent watches for.
    return -1;
}

}  // namespace

// ---- keyboard --------------------------------------------------------------------

void SimDesktop::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) {
    // The last field marks the event as injected, which sets it apart from the keys the simulated
    // user presses.
    KeyEvent e{virtualKey, scanCode, (flags & platform::kKeyEventKeyUp) != 0, true};
    // The -1 of an untypeable letter's lookup arrives as virtual key 255.
    if (m_layoutWithoutLetters && virtualKey == 0xFF) {
        // Only the press is noted. Neither press nor release gets into the event log, the set of
        // held keys or the input queue.
        if (!e.keyUp) m_untypedPress = true;
        return;
    }
    // The event goes to three places: m_keyEvents is the lasting log, m_keysDown changes at once
    // so that getKeyState sees it, and m_pendingInput waits for delivery to the foreground window.
    m_keyEvents.push_back(e);
    if (e.keyUp)
        m_keysDown.erase(e.virtualKey);
    else
        m_keysDown.insert(e.virtualKey);
    m_pendingInput.push_back(e);
}

unsigned SimDesktop::mapVirtualKey(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return scanCodeOf(virtualKey);
}

std::int16_t SimDesktop::vkKeyScan(char ch) {
    if (m_layoutWithoutZ && (ch == 'z' || ch == 'Z')) return -1;
    if (m_layoutWithoutLetters && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) return -1;
    return usKeyScan(ch);
}

std::int16_t SimDesktop::getKeyState(int virtualKey) {
    // -128 is 0xFF80 as 16 bits: the high bit that means "down" is set, so both a test for a
    // negative value and one with 0x8000 work. The low toggle bit stays clear.
    return m_keysDown.count(virtualKey) ? static_cast<std::int16_t>(-128) : std::int16_t{0};
}

std::vector<KeyEvent> SimDesktop::injectedKeyEvents() const {
    std::vector<KeyEvent> out;
    std::copy_if(m_keyEvents.begin(), m_keyEvents.end(), std::back_inserter(out),
                 [](const KeyEvent& e) { return e.injected; });
    return out;
}

// The receiver is the window in the foreground at delivery, not at the time of the press. Keys for
// a window without an editor are dropped.
void SimDesktop::deliverInput(const KeyEvent& e) {
    Window* w = find(m_foreground);
    if (w && w->editor) w->editor->onKey(*this, e);
}

// ---- the user's hotkey press -------------------------------------------------------

void SimDesktop::pressHotkey(unsigned modifiers, int virtualKey) {
    // Logs the event and updates the held keys but leaves queueing to the caller, because a key
    // taken as a hotkey must not reach the foreground window.
    auto userKey = [&](int code, bool up) {
        KeyEvent e{code, static_cast<int>(scanCodeOf(code)), up, false};
        m_keyEvents.push_back(e);
        if (up)
            m_keysDown.erase(code);
        else
            m_keysDown.insert(code);
        return e;
    };
    // Modifiers reach the foreground window even if the combination is a hotkey. They are not
    // released here: they count as held until letGoOfKey or another release.
    if (modifiers & platform::mod::control) m_pendingInput.push_back(userKey(vk::control, false));
    if (modifiers & platform::mod::alt) m_pendingInput.push_back(userKey(vk::menu, false));
    if (modifiers & platform::mod::shift) m_pendingInput.push_back(userKey(vk::shift, false));
    if (modifiers & platform::mod::win) m_pendingInput.push_back(userKey(vk::lwin, false));

    // Press and release are both recorded before the table is searched, so by the time the hotkey
    // message is handled the key itself is up while its modifiers are still down.
    const auto down = userKey(virtualKey, false);
    const auto up = userKey(virtualKey, true);
    // Modifiers must match exactly, so an extra Shift makes it another combination. The message is
    // posted, not sent, and can still be removed by discardPendingPresses. Its last parameter has
    // the modifiers in the low word and the key in the high word: modifiers 3 with key 0x43 give
    // 0x00430003.
    for (const auto& r : m_hotkeys) {
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) {
            // The system takes the key; the hotkey's window gets WM_HOTKEY instead.
            postMessage(r.window, platform::msg::hotkey, static_cast<WParam>(r.id),
                        static_cast<LParam>(modifiers | (static_cast<unsigned>(virtualKey) << 16)));
            return;
        }
    }
    if (m_foreignHotkeys.count({modifiers, virtualKey})) return;  // another program's hotkey
    m_pendingInput.push_back(down);
    m_pendingInput.push_back(up);
}

// ---- hotkey table ----------------------------------------------------------------

platform::HotkeyRegistration SimDesktop::registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                                        int virtualKey) {
    using platform::HotkeyRegistration;
    if (!m_offersHotkeys) return HotkeyRegistration::unavailable;
    // An unknown window, a key outside 1 to 254 or an unsupported modifier bit gives the same
    // answer as a combination already in use.
    if (!find(window) || virtualKey < 1 || virtualKey > 254 || (modifiers & ~0x400Fu) != 0)
        return HotkeyRegistration::taken;
    // Bit 0x4000 is accepted but not stored. Otherwise two registrations differing only in it
    // would not clash, and pressHotkey would find no match.
    modifiers &= 0xF;
    if (m_foreignHotkeys.count({modifiers, virtualKey})) return HotkeyRegistration::taken;
    // The program's own hotkeys block a combination as well, even under the same window and id.
    for (const auto& r : m_hotkeys)
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) return HotkeyRegistration::taken;
    // An earlier registration under the same window and id stays beside the new one,
    // as on the platform versions that keep both.
    m_hotkeys.push_back({window, id, modifiers, virtualKey});
    return HotkeyRegistration::registered;
}

bool SimDesktop::unregisterHotKey(WindowHandle window, int id) {
    // Removes every record with this window and id, since registerHotKey can leave several side by
    // side. The result is true if at least one was removed.
    return std::erase_if(m_hotkeys, [&](const HotkeyRecord& r) { return r.window == window && r.id == id; }) >
           0;
}

void SimDesktop::discardPendingPresses(WindowHandle window) {
    // Unregistering does not take back presses already posted. This drops them for the window,
    // whatever hotkey id they carry.
    std::erase_if(m_posted,
                  [&](const Posted& p) { return p.window == window && p.message == platform::msg::hotkey; });
}

void SimDesktop::holdKey(int virtualKey, std::optional<std::uint64_t> ms) {
    // The press is logged and counts as held but is not queued, so an editor does not see it;
    // letGoOfKey does queue the release.
    m_keyEvents.push_back({virtualKey, static_cast<int>(scanCodeOf(virtualKey)), false, false});
    m_keysDown.insert(virtualKey);
    // Stored as a point on the simulated clock: 200 ms at clock 1000 is due at 1200. Without a
    // duration this call sets no release time.
    if (ms) m_keyReleasesDue[virtualKey] = m_clock + *ms;
}

void SimDesktop::letGoOfKey(int virtualKey) {
    const KeyEvent e{virtualKey, static_cast<int>(scanCodeOf(virtualKey)), true, false};
    m_keyEvents.push_back(e);
    m_pendingInput.push_back(e);
    m_keysDown.erase(virtualKey);
    // Drops the planned release as well, so that a key let go early is not released a second time.
    m_keyReleasesDue.erase(virtualKey);
}

// Blocks later registrations only. A hotkey the program already holds stays, and pressHotkey looks
// at the program's table first.
void SimDesktop::takeHotkey(unsigned modifiers, int virtualKey) {
    m_foreignHotkeys.insert({modifiers, virtualKey});
}

std::vector<SimDesktop::HotkeyRecord> SimDesktop::programHotkeys() const {
    return m_hotkeys;
}

// ---- clipboard -------------------------------------------------------------------

bool SimDesktop::open(WindowHandle owner) {
    // The hold ends exactly when the clock reaches the stored time, because the comparison is
    // strict.
    const bool heldByOther = m_clipHeldForever || (m_clipHeldUntil && m_clock < *m_clipHeldUntil);
    if (heldByOther) return false;
    // The same owner may open again while the clipboard is open; any other window is refused until
    // close.
    if (m_clipOpen && m_clipOpenBy != owner) return false;
    m_clipOpen = true;
    m_clipOpenBy = owner;
    m_clipChanged = false;
    return true;
}

platform::ClipboardText SimDesktop::getText() {
    using Outcome = platform::ClipboardText::Outcome;
    if (!m_clipOpen) return {};
    // The fault is tested before the data because both kinds of unreadable content also store a
    // "text" entry, which would otherwise be returned as good text.
    if (m_clipReadFault) return {*m_clipReadFault, {}};
    auto it = m_clipFormats.find("text");
    if (it == m_clipFormats.end()) return {};
    return {Outcome::text, it->second};
}

bool SimDesktop::empty() {
    if (!m_clipOpen) return false;
    m_clipFormats.clear();
    // The fault belonged to the old content, so it goes with it.
    m_clipReadFault.reset();
    m_clipChanged = true;
    return true;
}

bool SimDesktop::setText(const std::string& text) {
    if (!m_clipOpen) return false;
    // Replaces only the text; other formats stay unless empty was called first.
    m_clipFormats["text"] = text;
    m_clipReadFault.reset();
    m_clipChanged = true;
    return true;
}

bool SimDesktop::close() {
    if (!m_clipOpen) return false;
    m_clipOpen = false;
    m_clipOpenBy = {};
    // However many changes were made, one close sends one notice. State and flag are reset
    // beforehand, because a viewer may open the clipboard while it handles the notice.
    if (m_clipChanged) {
        m_clipChanged = false;
        notifyClipboardChange();
    }
    return true;
}

// Each call replaces the previous hold. A duration of 0 ends any hold at once, since the stored
// time equals the clock and no longer lies ahead.
void SimDesktop::holdClipboardOpen(std::optional<std::uint64_t> ms) {
    m_clipHeldForever = !ms.has_value();
    m_clipHeldUntil = ms ? std::optional<std::uint64_t>(m_clock + *ms) : std::nullopt;
}

// Another program's change is simulated as already complete: it ignores the open state and
// notifies the viewers directly.
void SimDesktop::putPictureOnClipboard() {
    m_clipFormats.clear();
    m_clipReadFault.reset();
    m_clipFormats["bitmap"] = "BM";
    notifyClipboardChange();
}

void SimDesktop::putTextOnClipboard(const std::string& text) {
    m_clipFormats.clear();
    m_clipReadFault.reset();
    m_clipFormats["text"] = text;
    notifyClipboardChange();
}

// The format is listed, but getText reports that the owner does not answer, until new content
// replaces it.
void SimDesktop::putSilentOwnerOnClipboard() {
    m_clipFormats.clear();
    m_clipFormats["text"] = "";
    m_clipReadFault = platform::ClipboardText::Outcome::noAnswer;
    notifyClipboardChange();
}

void SimDesktop::putUndecodableTextOnClipboard(const std::string& bytes) {
    m_clipFormats.clear();
    m_clipFormats["text"] = bytes;
    m_clipReadFault = platform::ClipboardText::Outcome::undecodable;
    notifyClipboardChange();
}

// Looks at the stored data directly: the clipboard need not be open, and a read fault does not
// hide the bytes.
std::optional<std::string> SimDesktop::clipboardText() const {
    auto it = m_clipFormats.find("text");
    if (it == m_clipFormats.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> SimDesktop::clipboardFormats() const {
    std::vector<std::string> out;
    for (const auto& [name, data] : m_clipFormats) out.push_back(name);
    return out;
}

void SimDesktop::notifyClipboardChange() {
    // The system tells only the head; each viewer passes the notice on.
    if (m_viewerHead) sendMessage(m_viewerHead, platform::msg::drawClipboard, 0, 0);
}

// The newcomer gets its first notice before it learns who comes next, so it cannot pass that one
// on and the older viewers are not disturbed by the join.
WindowHandle SimDesktop::setClipboardViewer(WindowHandle viewer) {
    const WindowHandle next = m_viewerHead;
    m_viewerHead = viewer;
    sendMessage(viewer, platform::msg::drawClipboard, 0, 0);
    return next;
}

bool SimDesktop::changeClipboardChain(WindowHandle viewer, WindowHandle next) {
    // If the head leaves, its successor becomes the head and still gets the message. It finds no
    // link to the removed viewer and passes the message along to the end of the chain.
    if (m_viewerHead == viewer) m_viewerHead = next;
    if (m_viewerHead)
        sendMessage(m_viewerHead, platform::msg::changeCbChain, platform::toWParam(viewer),
                    platform::toLParam(next));
    return true;
}

void SimDesktop::beginCopyWait() {
    m_copyAwaited = true;
    // Serves as a baseline: injected events beyond this count were sent after the wait began. Keys
    // pressed by the user are left out.
    m_keyEventsBeforeCopyWait = injectedKeyEvents().size();
}

void SimDesktop::endCopyWait() {
    m_copyAwaited = false;
}

SimViewer& SimDesktop::addViewer() {
    auto viewer = std::make_unique<SimViewer>();
    Window& w = newWindow();
    w.kind = Window::Kind::viewer;
    w.viewer = viewer.get();
    viewer->m_handle = w.handle;
    m_viewers.push_back(std::move(viewer));
    // The object is owned through a pointer in m_viewers, so this reference and the window's raw
    // pointer stay valid when the vector grows.
    SimViewer& v = *m_viewers.back();
    // Has to be set before joining, as handleViewerMessage ignores viewers outside the chain and
    // the first notice would not be counted.
    v.m_inChain = true;
    v.m_next = setClipboardViewer(v.m_handle);
    return v;
}

void SimDesktop::viewerLeaves(SimViewer& viewer) {
    // The chain is repaired first, while m_next still names the successor that the viewer before
    // this one has to link to.
    changeClipboardChain(viewer.m_handle, viewer.m_next);
    viewer.m_inChain = false;
    viewer.m_next = {};
}

void SimDesktop::handleViewerMessage(SimViewer& viewer, unsigned message, WParam w, LParam l) {
    if (!viewer.m_inChain) return;
    if (message == platform::msg::drawClipboard) {
        ++viewer.m_notices;
        if (viewer.m_next) sendMessage(viewer.m_next, message, 0, 0);
    } else if (message == platform::msg::changeCbChain) {
        const WindowHandle removed = platform::handleFromParam(w);
        const WindowHandle next = platform::handleFromParam(static_cast<std::uint64_t>(l));
        // Only the viewer directly before the removed one changes its link and ends the message
        // there. In a chain A, B, C with B leaving, A now points to C.
        if (removed == viewer.m_next)
            viewer.m_next = next;
        else if (viewer.m_next)
            sendMessage(viewer.m_next, message, w, l);
    }
}

// ---- editors ---------------------------------------------------------------------

void SimEditor::setText(std::string text) {
    m_text = std::move(text);
    // The old positions could lie beyond the end of the new text.
    m_selStart = m_selEnd = 0;
}

void SimEditor::select(std::size_t start, std::size_t end) {
    // Both ends are kept inside the text and in order. With five characters, 3 to 9 becomes 3 to
    // 5, and 4 to 2 becomes an empty selection at 4.
    m_selStart = std::min(start, m_text.size());
    m_selEnd = std::clamp(end, m_selStart, m_text.size());
}

void SimEditor::onKey(SimDesktop& desktop, const KeyEvent& e) {
    if (e.keyUp) {
        m_down.erase(e.virtualKey);
        return;
    }
    // The editor judges modifiers by the events delivered to it, not by getKeyState, so the order
    // in the input queue decides what it takes for a shortcut.
    m_down.insert(e.virtualKey);
    const bool control = m_down.count(vk::control) > 0;
    // Any further modifier spoils the shortcut: if Alt is still held from the user's hotkey, an
    // injected Control+C copies nothing.
    const bool others =
        m_down.count(vk::menu) || m_down.count(vk::lwin) || m_down.count(vk::rwin) || m_down.count(vk::shift);
    // The editor is a program of its own: it uses the clipboard as any program does.
    platform::Clipboard& clipboard = desktop.platform().clipboard;
    if (control && !others && e.virtualKey == kVkC) {
        // Without a selection the clipboard is not even opened, so its content survives and the
        // viewers get no notice.
        if (ignoreCopy || m_selStart == m_selEnd) return;
        if (!clipboard.open(m_handle)) return;  // someone holds the clipboard: the copy fails
        // Emptying first drops the other formats, such as a picture, that setText alone would
        // leave beside the new text.
        clipboard.empty();
        clipboard.setText(selectedText());
        ++m_copies;
        // Closing is what notifies the viewers, so the copy is complete and counted before they
        // run.
        clipboard.close();
    } else if (control && !others && e.virtualKey == kVkV) {
        if (!clipboard.open(m_handle)) return;
        const auto text = clipboard.getText();
        // Closed before the result is examined, so the clipboard is free again even if it held no
        // text.
        clipboard.close();
        if (!text.isText()) return;
        // The pasted text replaces the selection and the caret ends up behind it: in "abcdef" with
        // 1 to 3 selected, pasting "XYZ" gives "aXYZdef" with the caret at 4.
        m_text.replace(m_selStart, m_selEnd - m_selStart, text.bytes);
        m_selStart = m_selEnd = m_selStart + text.bytes.size();
        ++m_pastes;
    } else if (!control && e.virtualKey == kVkDelete) {
        // Removes the selection only; with nothing selected the text stays as it is.
        m_text.erase(m_selStart, m_selEnd - m_selStart);
        m_selEnd = m_selStart;
    }
}

}  // namespace sim
