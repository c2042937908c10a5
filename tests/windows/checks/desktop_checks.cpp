// The Windows desktop's roles on the real controls: the check dialog made from its template,
// the wide edit's byte positions over multi-byte text and CR LF, the word field, the list,
// the clipboard's Unicode text and its history exclusion, private messages and timers, the
// keyboard's state as it is now and queued hotkey presses dropped.
#include <windows.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32_desktop.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "tests/windows/checks/check.h"

namespace win_checks {

namespace {

using platform::LParam;
using platform::LResult;
using platform::WindowHandle;
using platform::WParam;

// Records what the dialog's window reports, as a dialog class's message table would.
class RecordingSink final : public platform::DialogSink {
public:
    void attachWindow(WindowHandle window) override { attached = window; }
    // The 42 for user + 7 lets a check tell a real answer from the 0 given to the other messages.
    // A timer's id comes in wParam and is kept in order of arrival.
    LResult handleMessage(unsigned message, WParam wParam, LParam) override {
        messages.push_back(message);
        if (message == platform::msg::timer) timerIds.push_back(static_cast<unsigned>(wParam));
        return message == platform::msg::user + 7 ? 42 : 0;
    }
    int count(unsigned message) const {
        int n = 0;
        for (const unsigned m : messages) n += m == message ? 1 : 0;
        return n;
    }

    WindowHandle attached;
    std::vector<unsigned> messages;
    std::vector<unsigned> timerIds;
};

// The checks go the other way by casting the handle's value back to HWND.
WindowHandle toHandleOf(HWND window) {
    return WindowHandle{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window))};
}

// A missing piece gives -2, so it can't pass for the -1 that editLineIndex gives past the last
// line.
int byteAt(const std::string& text, const char* what) {
    const auto at = text.find(what);
    return at == std::string::npos ? -2 : static_cast<int>(at);
}

// The line comes back without a terminator, so the string is built from the count returned. Zero
// or a negative count gives an empty string.
std::string line(platform::DialogControls& controls, WindowHandle edit, int n) {
    char buffer[256];
    const int got = controls.editGetLine(edit, n, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(got > 0 ? got : 0));
}

// At most 1023 bytes come back, since the last place goes to the terminator. That is enough for
// the short text, and the 100 KB one gets a buffer of its own.
std::string wholeText(platform::DialogControls& controls, WindowHandle edit) {
    std::vector<char> buffer(1024);
    const int got = controls.editGetText(edit, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<std::size_t>(got));
}

// Another thread's window with an edit to type into. It can be told to stop serving its
// messages for a while, as a busy program does.
struct OtherThreadWindow {
    // Manual reset: once the windows exist this stays set.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Auto reset: one signal causes one pause, because the wait that sees it also clears it.
    HANDLE stall = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
    HWND edit = nullptr;
    HANDLE thread = nullptr;

    // As an editor does: the focus goes on to its edit.
    static LRESULT CALLBACK proc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
        // Keys go to the window with the focus, so without this they would reach the frame and not
        // the edit. While the frame is being created it has no child yet, and nothing is passed
        // on.
        if (message == WM_SETFOCUS) {
            if (const HWND child = GetWindow(w, GW_CHILD)) SetFocus(child);
            return 0;
        }
        return DefWindowProcW(w, message, wParam, lParam);
    }
    // Windows delivers a window's messages to the thread that created it, so both windows are made
    // here and the loop that serves them runs here too.
    static DWORD WINAPI run(void* param) {
        auto* self = static_cast<OtherThreadWindow*>(param);
        WNDCLASSW cls{};
        cls.lpfnWndProc = proc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"OtherThreadEditor";
        RegisterClassW(&cls);
        self->window =
            CreateWindowExW(0, cls.lpszClassName, L"Other thread", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300,
                            300, 120, nullptr, nullptr, cls.hInstance, nullptr);
        self->edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                                     self->window, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Both handles are stored before this signal, and the constructor waits for it before its
        // caller reads them.
        SetEvent(self->ready);
        const HANDLE events[] = {self->stall, self->quit};
        for (;;) {
            // The result follows the order of the array: the first value is stall, the next is
            // quit, and the one after means that messages are waiting.
            const DWORD woke = MsgWaitForMultipleObjects(2, events, FALSE, INFINITE, QS_ALLINPUT);
            // While it sleeps the thread answers no message. Afterwards it goes on to the queue
            // below and serves what has piled up.
            if (woke == WAIT_OBJECT_0) Sleep(300);
            if (woke == WAIT_OBJECT_0 + 1) break;
            MSG m;
            // The queue is emptied completely, because the wait above wakes for new input and not
            // for messages already seen but left behind.
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
        }
        // A window can be destroyed only by the thread that created it. The edit goes with its
        // parent.
        DestroyWindow(self->window);
        return 0;
    }
    // The events are made by the member initialisers, so they exist before the thread starts. If
    // the wait runs out, edit may still be null, which the case checks.
    OtherThreadWindow() {
        thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
        WaitForSingleObject(ready, 5000);
    }
    // The thread uses this object's members, so it is told to quit and waited for before the
    // handles are closed.
    ~OtherThreadWindow() {
        SetEvent(quit);
        WaitForSingleObject(thread, 5000);
        for (const HANDLE h : {ready, stall, quit, thread}) CloseHandle(h);
    }
};

// Types one key as the program does: its virtual key with the layout's scan code.
void typeKey(platform::Keyboard& keyboard, int virtualKey) {
    // The keys go to whichever window has the keyboard focus, not to a named one. The release
    // below matters as much as the press, or the key would count as held down.
    const auto scan = static_cast<std::uint8_t>(keyboard.mapVirtualKey(virtualKey));
    keyboard.keybdEvent(static_cast<std::uint8_t>(virtualKey), scan, 0);
    keyboard.keybdEvent(static_cast<std::uint8_t>(virtualKey), scan, platform::kKeyEventKeyUp);
}

}  // namespace

bool desktop(int, char**) {
    win32desk::Win32Desktop desktop(GetModuleHandleA(nullptr));
    platform::Platform& p = desktop.platform();
    const platform::DialogTemplate tmpl = resources::spellCheckDialogTemplate();
    RecordingSink sink;
    const WindowHandle dialog = p.dialogs.createDialog(tmpl, platform::kNoWindow, sink);
    if (!dialog) return false;
    CHECK(sink.attached == dialog, "the sink learns its window before initialisation");
    CHECK(sink.count(platform::msg::initDialog) == 1, "initialisation reaches the sink once");
    CHECK(!IsWindowVisible(reinterpret_cast<HWND>(dialog.value)), "the dialog stays hidden until shown");

    const WindowHandle edit = p.controls.dialogItem(dialog, IDC_TEXT);
    const HWND editHwnd = reinterpret_cast<HWND>(edit.value);
    char cls[32] = {};
    GetClassNameA(editHwnd, cls, sizeof cls);
    CHECK(std::strcmp(cls, "Edit") == 0 || std::strcmp(cls, "EDIT") == 0, "the text is a real edit control");
    CHECK(IsWindowUnicode(editHwnd) != FALSE, "the edit is a wide control");
    CHECK((GetWindowLongW(editHwnd, GWL_STYLE) & ES_MULTILINE) != 0, "the edit is multi-line");

    // ż ó ł ć ę ś ą ź ń take two bytes each, the clef four (a surrogate pair in the control).
    const std::string text =
        "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85\r\n"
        "ja\xC5\xBA\xC5\x84 \xF0\x9D\x84\x9E tset\r\n\r\nkoniec";
    p.windows.setWindowText(edit, text);
    CHECK(p.windows.getWindowText(edit) == text, "the text comes back byte for byte");
    CHECK(p.controls.editLineCount(edit) == 4, "CR LF ends a line: four lines");
    const int line1 = byteAt(text, "ja");
    const int line3 = byteAt(text, "koniec");
    CHECK(p.controls.editLineIndex(edit, 0) == 0, "line 0 starts at byte 0");
    CHECK(p.controls.editLineIndex(edit, 1) == line1, "line 1 starts after the first CR LF, in bytes");
    CHECK(p.controls.editLineIndex(edit, 2) == line3 - 2, "the empty line starts at its CR LF");
    CHECK(p.controls.editLineIndex(edit, 3) == line3, "line 3 starts at its first byte");
    CHECK(p.controls.editLineIndex(edit, 4) == -1, "past the last line: -1");
    CHECK(line(p.controls, edit, 1) == "ja\xC5\xBA\xC5\x84 \xF0\x9D\x84\x9E tset",
          "a line's bytes, no break");
    CHECK(line(p.controls, edit, 2).empty(), "an empty line has no bytes");
    {
        char small[3];
        CHECK(p.controls.editGetLine(edit, 0, small, 3) == 3 && std::memcmp(small, "Za\xC5", 3) == 0,
              "a line is cut at the capacity given, in bytes");
    }

    const int misspelling = byteAt(text, "tset");
    p.controls.editSetSel(edit, misspelling, misspelling + 4);
    DWORD unitStart = 0, unitEnd = 0;
    SendMessageW(editHwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&unitStart),
                 reinterpret_cast<LPARAM>(&unitEnd));
    // Units: line 0 has 12 characters and CR LF (14), then "jaźń " (5), the pair (2) and a blank.
    CHECK(unitStart == 22 && unitEnd == 26, "byte positions become the control's UTF-16 positions");
    const auto sel = p.controls.editGetSel(edit);
    CHECK(sel.first == misspelling && sel.second == misspelling + 4, "the selection reads back in bytes");
    p.controls.editReplaceSel(edit, "t\xC4\x99st");
    std::string expected = text;
    expected.replace(static_cast<std::size_t>(misspelling), 4, "t\xC4\x99st");
    CHECK(wholeText(p.controls, edit) == expected, "a replacement lands on the selection");
    CHECK(p.controls.editLineIndex(edit, 3) == line3 + 1,
          "later lines move by the bytes the replacement added");
    const auto after = p.controls.editGetSel(edit);
    CHECK(after.first == misspelling + 5 && after.second == misspelling + 5,
          "the caret follows the new word");
    p.controls.editSetSel(edit, 0, -1);
    const auto all = p.controls.editGetSel(edit);
    CHECK(all.first == 0 && all.second == static_cast<int>(expected.size()), "(0, -1) selects everything");
    {
        char tiny[6];
        const int got = p.controls.editGetText(edit, tiny, 6);
        CHECK(got == 5 && std::strcmp(tiny, "Za\xC5\xBC\xC3") == 0,
              "the whole text is cut at capacity - 1 and ended");
    }

    // The walker's lines are the paragraphs, whatever the control wraps them into: a long
    // paragraph is one line, its bytes come whole, and the desktop says so before and after
    // the dialog exists.
    {
        std::string paragraph;
        while (paragraph.size() < 6000) paragraph += "wrapped words ";
        const std::string twoLines = paragraph + "\r\nlast";
        p.windows.setWindowText(edit, twoLines);
        CHECK(SendMessageW(editHwnd, EM_GETLINECOUNT, 0, 0) > 10, "the control wraps the paragraph");
        CHECK(p.controls.editLineCount(edit) == 2, "a wrapped paragraph is one line");
        CHECK(p.controls.editLineIndex(edit, 1) == static_cast<int>(paragraph.size()) + 2,
              "the second line starts after the CR LF");
        std::vector<char> got(8192);
        CHECK(p.controls.editGetLine(edit, 0, got.data(), 8192) == static_cast<int>(paragraph.size()),
              "the paragraph's bytes come whole, no break");
        char tail[8];
        CHECK(p.controls.editGetTextFrom(edit, static_cast<int>(paragraph.size()) + 2, tail, 8) == 4 &&
                  std::memcmp(tail, "last", 4) == 0,
              "text is read from a byte position");
        CHECK(p.controls.editLongestUnbrokenRun(edit) == INT_MAX &&
                  p.controls.editLongestUnbrokenRunOf(tmpl, *tmpl.control(IDC_TEXT)) == INT_MAX,
              "the text view never breaks a line inside a paragraph");
    }

    // Far past the 32 767 characters a user may type into an edit: a replacement still lands.
    std::string large;
    while (large.size() < 100000) large += "tset \xC5\xBC\xC3\xB3\xC5\x82w\r\n";
    p.windows.setWindowText(edit, large);
    const int last = static_cast<int>(large.rfind("tset"));
    p.controls.editSetSel(edit, last, last + 4);
    p.controls.editReplaceSel(edit, "tests");
    std::string largeExpected = large;
    largeExpected.replace(static_cast<std::size_t>(last), 4, "tests");
    {
        std::vector<char> buffer(largeExpected.size() + 16);
        const int got = p.controls.editGetText(edit, buffer.data(), static_cast<int>(buffer.size()));
        CHECK(std::string(buffer.data(), static_cast<std::size_t>(got)) == largeExpected,
              "a replacement in a 100 KB text lands whole");
    }

    const WindowHandle word = p.controls.dialogItem(dialog, IDC_WORD);
    p.windows.setWindowText(word, "g\xC4\x99\xC5\x9Bl\xC4\x85");
    CHECK(p.windows.getWindowText(word) == "g\xC4\x99\xC5\x9Bl\xC4\x85", "the word field keeps its letters");

    const WindowHandle list = p.controls.dialogItem(dialog, IDC_SUGGESTIONS);
    p.controls.listAddString(list, "ja\xC5\xBA\xC5\x84");
    p.controls.listAddString(list, "jazz");
    CHECK(p.controls.listCount(list) == 2, "the list holds what was added");
    CHECK(p.controls.listText(list, 0) == "ja\xC5\xBA\xC5\x84", "a suggestion reads back whole");
    CHECK(p.controls.listCurSel(list) == -1, "nothing is selected at first");
    p.controls.listReset(list);
    CHECK(p.controls.listCount(list) == 0, "reset empties the list");

    // The clipboard: wide text both ways, kept out of history and the cloud clipboard.
    bool opened = p.clipboard.open(dialog);
    CHECK(opened, "the clipboard opens with the dialog's window");
    if (opened) {
        p.clipboard.empty();
        CHECK(p.clipboard.setText(text), "text goes onto the clipboard");
        p.clipboard.close();
    }
    opened = p.clipboard.open(dialog);
    if (opened) {
        const platform::ClipboardText read = p.clipboard.getText();
        CHECK(read.isText() && read.bytes == text, "the clipboard's text comes back byte for byte");
        for (const char* name : {"CanIncludeInClipboardHistory", "CanUploadToCloudClipboard",
                                 "ExcludeClipboardContentFromMonitorProcessing"}) {
            const UINT format = RegisterClipboardFormatA(name);
            const HANDLE data = GetClipboardData(format);
            const auto* value = data ? static_cast<const DWORD*>(GlobalLock(data)) : nullptr;
            CHECK(value && *value == 0, std::string("the clipboard carries ") + name + " = 0");
            if (value) GlobalUnlock(data);
        }
        p.clipboard.empty();
        p.clipboard.close();
    }
    opened = p.clipboard.open(dialog);
    if (opened) {
        CHECK(p.clipboard.getText().outcome == platform::ClipboardText::Outcome::none,
              "an empty clipboard has no text");
        p.clipboard.close();
    }

    // The dialog manager's own WM_USER messages stay its own: Enter finds the default button.
    const LRESULT defId = SendMessageW(reinterpret_cast<HWND>(dialog.value), DM_GETDEFID, 0, 0);
    CHECK(LOWORD(defId) == IDC_CHANGE && HIWORD(defId) == DC_HASDEFID, "DM_GETDEFID names Change");
    CHECK(sink.count(platform::msg::user) == 0, "DM_GETDEFID never reaches the program as WM_USER");

    // Private messages arrive as themselves, and a sent one returns the handler's answer.
    CHECK(p.messaging.sendMessage(dialog, platform::msg::user + 7, 0, 0) == 42,
          "a sent private message answers");
    p.messaging.postMessage(dialog, platform::msg::user + 1, 0, 0);
    p.timers.setTimer(dialog, 1000, 10);
    p.dialogs.runModalLoop(
        dialog, [&] { return sink.count(platform::msg::user + 1) == 1 && !sink.timerIds.empty(); });
    CHECK(sink.count(platform::msg::user + 1) == 1, "a posted WM_USER + 1 arrives once");
    CHECK(!sink.timerIds.empty() && sink.timerIds.front() == 1000, "the timer fires with its id");
    CHECK(p.timers.killTimer(dialog, 1000), "the timer stops");

    // Keys typed right after bringing another program's window forward reach it, even when
    // that program is busy for a moment: the foreground change waits until it is active.
    {
        OtherThreadWindow other;
        CHECK(other.edit != nullptr, "another thread has a window to type into");
        p.dialogs.showDialog(dialog, true);
        SetEvent(other.stall);
        const bool forward = p.windows.setForegroundWindow(toHandleOf(other.window));
        CHECK(forward, "the other thread's window comes forward");
        typeKey(p.keyboard, 'Q');
        typeKey(p.keyboard, 'Z');
        std::string typed;
        for (int i = 0; i < 100 && typed.size() < 2; ++i) {
            Sleep(20);
            typed = p.windows.getWindowText(toHandleOf(other.edit));
        }
        CHECK(typed == "qz", "the keys reach the other window's edit (it holds '" + typed + "')");

        // A key held down shows as the keyboard is now, not as this thread last saw it.
        auto keysDownBecomes = [&](bool down) {
            for (int i = 0; i < 100 && p.keyboard.anyKeyDown() != down; ++i) Sleep(10);
            return p.keyboard.anyKeyDown() == down;
        };
        CHECK(keysDownBecomes(false), "no key is down at rest");
        const auto scan = static_cast<std::uint8_t>(p.keyboard.mapVirtualKey('X'));
        p.keyboard.keybdEvent('X', scan, 0);
        CHECK(keysDownBecomes(true), "a key held down is seen");
        p.keyboard.keybdEvent('X', scan, platform::kKeyEventKeyUp);
        CHECK(keysDownBecomes(false), "its release is seen");
    }

    // Presses already queued for the window are dropped; later messages still arrive.
    p.messaging.postMessage(dialog, platform::msg::hotkey, 486, 0);
    p.messaging.postMessage(dialog, platform::msg::hotkey, 486, 0);
    p.hotkeys.discardPendingPresses(dialog);
    p.messaging.postMessage(dialog, platform::msg::user + 2, 0, 0);
    p.dialogs.runModalLoop(dialog, [&] { return sink.count(platform::msg::user + 2) == 1; });
    CHECK(sink.count(platform::msg::hotkey) == 0, "no queued press reaches the window");

    p.dialogs.destroyWindow(dialog);
    CHECK(sink.count(platform::msg::destroy) == 1, "destruction reaches the sink once");
    CHECK(!p.windows.isWindow(dialog), "the window is gone");
    return true;
}

}  // namespace win_checks
