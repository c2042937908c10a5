// The simulated desktop: real state and event order in memory, for tests.
//
// A test reads as a script of what a user does. Actions are queued with
// `script()` before the program runs; whenever one of the program's loops has
// nothing left to dispatch it runs the next action. A loop that must wait with
// nothing scripted throws SimScriptError at once instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_text_edit.h"

namespace sim {

using platform::WindowHandle;

// A test's script ran dry, or an action found the desktop in another state than it expected.
class SimScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct KeyEvent {
    int virtualKey = 0;
    int scanCode = 0;
    bool keyUp = false;
    bool injected = true;  // false for the user's own presses
    auto operator<=>(const KeyEvent&) const = default;
};

struct MessageBoxRecord {
    WindowHandle owner;
    std::string text;
    std::string caption;
    platform::MessageBoxType type = platform::MessageBoxType::ok;
    int answer = 0;
};

class SimDesktop;

// Another program's text editor: holds text and a selection, copies on Control+C,
// replaces the selection on Control+V and deletes it on Delete.
class SimEditor {
public:
    WindowHandle handle() const { return m_handle; }
    const std::string& text() const { return m_text; }
    void setText(std::string text);
    void select(std::size_t start, std::size_t end);
    void selectAll() { select(0, m_text.size()); }
    std::size_t selStart() const { return m_selStart; }
    std::size_t selEnd() const { return m_selEnd; }
    std::string selectedText() const { return m_text.substr(m_selStart, m_selEnd - m_selStart); }
    int copies() const { return m_copies; }
    int pastes() const { return m_pastes; }

    // Fault knob: Control+C changes nothing (the application ignores it).
    bool ignoreCopy = false;

private:
    friend class SimDesktop;
    void onKey(SimDesktop& desktop, const KeyEvent& e);

    WindowHandle m_handle;
    std::string m_text;
    std::size_t m_selStart = 0;
    std::size_t m_selEnd = 0;
    std::set<int> m_down;
    int m_copies = 0;
    int m_pastes = 0;
};

// Another program's clipboard viewer that keeps the chain as the platform asks.
class SimViewer {
public:
    WindowHandle handle() const { return m_handle; }
    int notices() const { return m_notices; }
    WindowHandle next() const { return m_next; }
    bool inChain() const { return m_inChain; }

private:
    friend class SimDesktop;
    WindowHandle m_handle;
    WindowHandle m_next;
    int m_notices = 0;
    bool m_inChain = false;
};

class SimDesktop final : private platform::WindowSystem,
                         private platform::Clipboard,
                         private platform::Hotkeys,
                         private platform::Keyboard,
                         private platform::Timers,
                         private platform::Messaging,
                         private platform::MessageBoxes,
                         private platform::Shell,
                         private platform::Runtime,
                         private platform::DebugOutput,
                         private platform::DialogHost,
                         private platform::DialogControls {
public:
    SimDesktop();
    ~SimDesktop() override;

    platform::Platform& platform() { return m_platform; }

    // ---- Script -------------------------------------------------------------
    // Queues a user action, run when the program's loop has nothing else to do.
    SimDesktop& script(std::function<void()> action);
    bool scriptEmpty() const { return m_script.empty(); }
    // Runs queued input and posted messages until none is left (no script actions).
    void settle();

    // ---- The program's own process ---------------------------------------------
    void setExecutablePath(std::string path) { m_executablePath = std::move(path); }
    void setPathSeparator(char sep) { m_separator = sep; }
    void setLineEnd(std::string eol) { m_lineEnd = std::move(eol); }
    // Where an installed program keeps each user's settings; empty keeps them beside it.
    void setInstalledSettingsPath(std::string path) { m_installedSettingsPath = std::move(path); }
    void setUserTempDirectory(std::string dir) { m_userTemp = std::move(dir); }
    // The locale a Windows desktop reports ("de-DE"); empty, as on Linux, by default.
    void setUserLocaleName(std::string name) { m_userLocale = std::move(name); }
    // The folder the program is started in; false when it does not exist.
    bool startIn(const std::string& folder) { return setWorkingDirectory(folder); }
    // Runs a console command line in `workingDirectory`; the exit status. The default runs
    // it through /bin/sh there as a real process.
    using ConsoleRunner =
        std::function<int(const std::string& commandLine, const std::string& workingDirectory)>;
    void setConsoleRunner(ConsoleRunner runner) { m_consoleRunner = std::move(runner); }
    // Fault knob: an action run while the next console command runs (the thread is blocked,
    // so whatever it posts waits in the queue).
    void duringNextConsoleCommand(std::function<void()> action) { m_duringConsole = std::move(action); }

    // ---- Other programs ---------------------------------------------------------
    SimEditor& openEditor(const std::string& title, const std::string& text);
    void closeWindow(WindowHandle window);  // another program's window goes away
    WindowHandle openForeignWindow(const std::string& title, bool minimized = false);
    SimViewer& addViewer();                // joins the viewer chain at its head
    void viewerLeaves(SimViewer& viewer);  // leaves it in the orderly way
    // Another program holds this combination (mod:: bits, virtual key).
    void takeHotkey(unsigned modifiers, int virtualKey);
    // Another program holds the clipboard open for `ms` of virtual time (forever when nullopt).
    void holdClipboardOpen(std::optional<std::uint64_t> ms);
    // Another program puts a picture, and no text, on the clipboard.
    void putPictureOnClipboard();
    void putTextOnClipboard(const std::string& text);
    // Another program takes the clipboard and never answers a request for its data.
    void putSilentOwnerOnClipboard();
    // Another program offers text whose bytes are not valid in the encoding it names.
    void putUndecodableTextOnClipboard(const std::string& bytes);
    // This desktop offers no global hotkeys (as a Wayland compositor without a provider).
    void offerNoGlobalHotkeys() { m_offersHotkeys = false; }
    // Fault knob: the next key layout cannot type 'z'.
    void setLayoutWithoutZ(bool on) { m_layoutWithoutZ = on; }
    // Fault knob: a layout without Latin letters on a desktop that types only through the
    // user's layout (kwin, mutter): no key types a letter, and a press of one is reported.
    void setLayoutWithoutLetters(bool on) { m_layoutWithoutLetters = on; }

    // ---- The user ----------------------------------------------------------------
    // Holds the modifiers down and presses the key: a registered hotkey reaches its window,
    // anything else goes to the focused window as key events.
    void pressHotkey(unsigned modifiers, int virtualKey);
    // Holds a key down and lets go of it `ms` of virtual time later (never when nullopt).
    void holdKey(int virtualKey, std::optional<std::uint64_t> ms);
    // Lets go of a key held down (a hotkey's modifier stays down after pressHotkey).
    void letGoOfKey(int virtualKey);
    void activate(WindowHandle window);  // clicks a window to the front
    void advanceClock(std::uint64_t ms);
    std::uint64_t now() const { return m_clock; }

    // The innermost dialog of the program that takes user input (the top of its modal stack).
    WindowHandle topDialog() const;
    WindowHandle dialogWithTitle(const std::string& title) const;
    // Clicks a button or check box of the top dialog (or of `dialog`).
    void click(int controlId, WindowHandle dialog = {});
    void typeText(int controlId, const std::string& text, WindowHandle dialog = {});
    void clickIntoHotkeyControl(WindowHandle dialog = {});
    // Types a key combination into the focused hotkey control (hotkeyf:: flags).
    void typeIntoHotkeyControl(int virtualKey, unsigned modifierFlags = 0);
    void selectListItem(int controlId, int index, WindowHandle dialog = {});
    void doubleClickListItem(int controlId, int index, WindowHandle dialog = {});
    void pressEscape(WindowHandle dialog = {});
    void pressEnter(WindowHandle dialog = {});
    void clickCaptionClose(WindowHandle window = {});
    void chooseSystemMenu(unsigned commandId, WindowHandle window = {});
    // Picks the system menu item with this text; throws when the menu has none.
    void chooseSystemMenuItem(const std::string& text, WindowHandle window = {});
    platform::LResult queryEndSession(WindowHandle window);
    // Answers the open message box; throws when none is open or its text differs.
    void answerMessageBox(int answer, const std::string& expectedText = {});
    bool messageBoxOpen() const { return !m_openBoxes.empty(); }
    const MessageBoxRecord& openMessageBox() const;
    // Selects text in the program's multi-line edit, as a user dragging the mouse.
    void selectInTextView(int controlId, int start, int end, WindowHandle dialog = {});

    // ---- What can be seen ------------------------------------------------------------
    WindowHandle foreground() const { return m_foreground; }
    WindowHandle focus() const { return m_focus; }
    bool exists(WindowHandle window) { return isWindow(window); }
    bool isMinimized(WindowHandle window) const;
    bool isVisible(WindowHandle window) const;
    bool isEnabled(WindowHandle window) const;
    std::string titleOf(WindowHandle window) const;
    std::optional<std::string> clipboardText() const;
    std::vector<std::string> clipboardFormats() const;
    WindowHandle clipboardViewerHead() const { return m_viewerHead; }
    // Registered combinations of the program: (modifiers, virtual key) per window and id.
    struct HotkeyRecord {
        WindowHandle window;
        int id;
        unsigned modifiers;
        int virtualKey;
    };
    std::vector<HotkeyRecord> programHotkeys() const;
    const std::vector<KeyEvent>& keyEvents() const { return m_keyEvents; }
    // Whether the program has told the clipboard it awaits a copy, and how many key events
    // it had injected when it last began to.
    bool copyAwaited() const { return m_copyAwaited; }
    std::size_t keyEventsBeforeCopyWait() const { return m_keyEventsBeforeCopyWait; }
    std::vector<KeyEvent> injectedKeyEvents() const;
    void clearKeyEvents() { m_keyEvents.clear(); }
    const std::vector<std::string>& debugLines() const { return m_debugLines; }
    const std::vector<std::string>& shellOpens() const { return m_shellOpens; }
    // No web browser is installed: web addresses open nowhere.
    void removeBrowser() { m_noBrowser = true; }
    // The start-at-sign-in entries by name (what they start), as the user's Run key holds
    // them; an entry that cannot be changed makes every change fail.
    std::map<std::string, std::string>& signInEntries() { return m_signInEntries; }
    void lockSignInEntries() { m_signInLocked = true; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return m_boxes; }
    const std::vector<std::string>& systemMenuItems(WindowHandle window) const;
    // The submenus' commands by path, "Dictionary > Automatic", in menu order.
    std::vector<std::string> systemSubmenuItems(WindowHandle window) const;
    // Whether a command (by its text, or its path in a submenu) carries its check mark; false
    // when there is none.
    bool systemMenuChecked(const std::string& path, WindowHandle window) const;
    int iconOf(WindowHandle window, bool big) const;
    std::string simWorkingDirectory() const { return m_workingDirectory; }
    const std::vector<std::string>& consoleCommands() const { return m_consoleCommands; }
    bool timerRunning(WindowHandle window, unsigned id) const;
    // Controls of a program dialog.
    WindowHandle controlOf(WindowHandle dialog, int controlId) { return dialogItem(dialog, controlId); }
    std::string controlText(WindowHandle dialog, int controlId) const;
    int controlCheck(WindowHandle dialog, int controlId) const;
    std::vector<std::string> listItems(WindowHandle dialog, int controlId) const;
    int listSelection(WindowHandle dialog, int controlId) const;
    SimTextEdit* textEdit(WindowHandle dialog, int controlId);
    WindowHandle hotkeyControlOf(WindowHandle dialog) const;
    int hotkeyControlValue(WindowHandle control) const;
    platform::Rect controlRectPixels(WindowHandle control) const;
    bool fontAlive(platform::FontHandle font) const;
    platform::FontHandle controlFont(WindowHandle control) const;
    int listItemHeight(WindowHandle dialog, int controlId) const;
    // Dialogs the program made, whether or not they still exist, by template id.
    int dialogsCreated(int templateId) const;
    bool dialogWasShown(int templateId) const;

private:
    // The roles the program reaches through platform(); tests use the calls above, as a
    // user and an onlooker would.
    // ---- platform::WindowSystem ----
    WindowHandle findWindow(const std::string& title) override;
    bool markProgramWindow(WindowHandle window, const std::string& name) override;
    WindowHandle findProgramWindow(const std::string& name) override;
    WindowHandle getForegroundWindow() override { return m_foreground; }
    bool setForegroundWindow(WindowHandle window) override;
    bool showWindow(WindowHandle window, platform::ShowCommand command) override;
    bool isWindow(WindowHandle window) override;
    bool setWindowText(WindowHandle window, const std::string& text) override;
    std::string getWindowText(WindowHandle window) override;
    bool setFocus(WindowHandle window) override;
    platform::Rect getWindowRect(WindowHandle window) override;
    platform::Point screenToClient(WindowHandle window, platform::Point screen) override;
    bool setIcon(WindowHandle window, int iconId, bool big) override;
    bool appendSystemMenuItem(WindowHandle window, unsigned commandId, const std::string& text) override;
    bool appendSystemSubmenu(WindowHandle window, const std::string& text,
                             const std::vector<platform::MenuEntry>& entries) override;
    bool checkSystemMenuItem(WindowHandle window, unsigned commandId, bool checked) override;

    // ---- platform::Clipboard ----
    bool open(WindowHandle owner) override;
    platform::ClipboardText getText() override;
    bool empty() override;
    bool setText(const std::string& text) override;
    bool close() override;
    WindowHandle setClipboardViewer(WindowHandle viewer) override;
    bool changeClipboardChain(WindowHandle viewer, WindowHandle next) override;
    void beginCopyWait() override;
    void endCopyWait() override;

    // ---- platform::Hotkeys ----
    platform::HotkeyRegistration registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                                int virtualKey) override;
    bool unregisterHotKey(WindowHandle window, int id) override;
    void discardPendingPresses(WindowHandle window) override;

    // ---- platform::Keyboard ----
    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, unsigned flags) override;
    unsigned mapVirtualKey(int virtualKey) override;
    std::int16_t vkKeyScan(char ch) override;
    std::int16_t getKeyState(int virtualKey) override;
    bool anyKeyDown() override { return !m_keysDown.empty(); }
    bool takeUntypedPress() override { return std::exchange(m_untypedPress, false); }

    // ---- platform::Timers ----
    bool setTimer(WindowHandle window, unsigned id, unsigned ms) override;
    bool killTimer(WindowHandle window, unsigned id) override;
    std::uint64_t tickCount() override { return m_clock; }

    // ---- platform::Messaging ----
    platform::LResult sendMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam) override;
    bool postMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                     platform::LParam lParam) override;

    // ---- platform::MessageBoxes ----
    int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                   platform::MessageBoxType type) override;

    // ---- platform::Shell ----
    bool shellOpen(const std::string& target) override;
    bool offersStartAtSignIn() override { return true; }
    bool startsAtSignIn(const std::string& name) override { return m_signInEntries.count(name) != 0; }
    bool setStartAtSignIn(const std::string& name, const std::string& executable, bool on) override;

    // ---- platform::Runtime ----
    std::string executablePath() override { return m_executablePath; }
    std::string lineEnd() override { return m_lineEnd; }
    char pathSeparator() override { return m_separator; }
    bool fileExists(const std::string& path) override;
    bool setWorkingDirectory(const std::string& path) override;
    std::string workingDirectory() override { return m_workingDirectory; }
    int runConsoleCommand(const std::string& commandLine) override;
    void sleep(unsigned ms) override { advanceClock(ms); }
    std::string settingsPathFor(const std::string& besideExecutable) override;
    std::string userTempDirectory() override { return m_userTemp; }
    std::string userLocaleName() override { return m_userLocale; }

    // ---- platform::DebugOutput ----
    void outputDebugString(std::string_view bytes) override { m_debugLines.emplace_back(bytes); }

    // ---- platform::DialogHost ----
    WindowHandle createDialog(const platform::DialogTemplate& tmpl, WindowHandle owner,
                              platform::DialogSink& sink) override;
    void showDialog(WindowHandle dialog, bool focusFirstTabStop) override;
    void enableWindow(WindowHandle window, bool enable) override;
    void runModalLoop(WindowHandle dialog, const std::function<bool()>& done) override;
    void destroyWindow(WindowHandle window) override;

    // ---- platform::DialogControls ----
    WindowHandle dialogItem(WindowHandle dialog, int controlId) override;
    int buttonCheck(WindowHandle control) override;
    void setButtonCheck(WindowHandle control, int state) override;
    void listReset(WindowHandle list) override;
    int listAddString(WindowHandle list, const std::string& text) override;
    int listCurSel(WindowHandle list) override;
    std::string listText(WindowHandle list, int index) override;
    int listCount(WindowHandle list) override;
    void listSetItemHeight(WindowHandle list, int pixels) override;
    platform::FontHandle createPointFont(int tenthsOfPoint, const std::string& face) override;
    void deleteFont(platform::FontHandle font) override;
    void setFont(WindowHandle control, platform::FontHandle font) override;
    int editLineCount(WindowHandle edit) override;
    int editLineIndex(WindowHandle edit, int line) override;
    int editGetLine(WindowHandle edit, int line, char* buffer, int capacity) override;
    std::pair<int, int> editGetSel(WindowHandle edit) override;
    void editSetSel(WindowHandle edit, int start, int end) override;
    void editReplaceSel(WindowHandle edit, const std::string& text) override;
    void editScrollCaret(WindowHandle edit) override;
    int editGetText(WindowHandle edit, char* buffer, int capacity) override;
    int editLongestUnbrokenRun(WindowHandle edit) override;
    int editLongestUnbrokenRunOf(const platform::DialogTemplate& dialog,
                                 const platform::ControlTemplate& control) override;
    WindowHandle createHotkeyControl(WindowHandle parent, platform::Point topLeft, int width,
                                     int height) override;
    void hotkeySetRules(WindowHandle control, unsigned invalidMask, unsigned replacementModifiers) override;
    void hotkeySet(WindowHandle control, int virtualKey, unsigned modifierFlags) override;
    int hotkeyGet(WindowHandle control) override;

    struct Window;
    struct Posted {
        WindowHandle window;
        unsigned message;
        platform::WParam wParam;
        platform::LParam lParam;
    };

    Window* find(WindowHandle h);
    const Window* find(WindowHandle h) const;
    Window& require(WindowHandle h, const char* what);
    Window& newWindow();
    WindowHandle resolveDialog(WindowHandle dialog) const;
    Window& controlOf(WindowHandle dialog, int controlId, const char* what);
    void sendCommand(Window& dialog, int controlId, unsigned code);
    // One step of the program's thread: input first, then a posted message. False when idle.
    bool pumpOnce();
    void runScriptAction(const char* waiting);
    void deliverInput(const KeyEvent& e);
    void notifyClipboardChange();
    void handleViewerMessage(SimViewer& viewer, unsigned message, platform::WParam w, platform::LParam l);
    void fireDueTimers();
    void removeWindow(WindowHandle h);
    void pickNewForeground();

    platform::Platform m_platform;
    std::deque<std::function<void()>> m_script;
    std::uint64_t m_nextHandle = 0x100;
    std::map<std::uint64_t, std::unique_ptr<Window>> m_windows;
    std::vector<WindowHandle> m_zOrder;  // top-level windows, front first
    WindowHandle m_foreground;
    WindowHandle m_focus;
    std::deque<Posted> m_posted;
    std::deque<KeyEvent> m_pendingInput;
    std::vector<KeyEvent> m_keyEvents;
    std::set<int> m_keysDown;
    std::map<int, std::uint64_t> m_keyReleasesDue;  // held keys the user lets go of then

    // Clipboard.
    std::map<std::string, std::string> m_clipFormats;
    // What a read finds when another program's data cannot be read (nullopt: it can).
    std::optional<platform::ClipboardText::Outcome> m_clipReadFault;
    WindowHandle m_clipOpenBy;
    bool m_clipOpen = false;
    bool m_clipChanged = false;
    std::optional<std::uint64_t> m_clipHeldUntil;  // by another program
    bool m_clipHeldForever = false;
    WindowHandle m_viewerHead;
    std::vector<std::unique_ptr<SimViewer>> m_viewers;

    // Hotkeys: the program's registrations, then other programs' combinations.
    std::vector<HotkeyRecord> m_hotkeys;
    std::set<std::pair<unsigned, int>> m_foreignHotkeys;
    bool m_offersHotkeys = true;
    bool m_copyAwaited = false;
    std::size_t m_keyEventsBeforeCopyWait = 0;

    struct Timer {
        WindowHandle window;
        unsigned id;
        unsigned interval;
        std::uint64_t due;
    };
    std::vector<Timer> m_timers;
    std::uint64_t m_clock = 0;

    std::vector<std::unique_ptr<SimEditor>> m_editors;
    std::vector<MessageBoxRecord> m_boxes;
    std::vector<std::size_t> m_openBoxes;  // indexes into m_boxes, innermost last
    std::vector<std::string> m_debugLines;
    std::vector<std::string> m_shellOpens;
    std::map<std::string, std::string> m_signInEntries;
    bool m_signInLocked = false;
    bool m_noBrowser = false;
    std::vector<std::string> m_consoleCommands;
    std::map<std::uint64_t, bool> m_fonts;  // alive or deleted
    std::uint64_t m_nextFont = 1;
    std::map<int, int> m_dialogsCreated;
    std::set<int> m_dialogsShown;

    std::string m_executablePath;
    char m_separator = '/';
    std::string m_lineEnd = "\r\n";
    std::string m_installedSettingsPath;
    std::string m_workingDirectory;
    std::string m_userTemp;
    std::string m_userLocale;
    ConsoleRunner m_consoleRunner;
    std::function<void()> m_duringConsole;
    bool m_layoutWithoutZ = false;
    bool m_layoutWithoutLetters = false;
    bool m_untypedPress = false;
};

}  // namespace sim
