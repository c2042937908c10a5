// Windows, the program's thread loop, timers, messages, message boxes and runtime.
#include "platform/sim/sim_desktop.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>

#include "platform/sim/sim_window.h"

namespace sim {

using platform::LParam;
using platform::LResult;
using platform::WParam;

namespace {

// The length test comes first because the three-iterator std::equal takes the second range's
// length on trust and would read past the end of a shorter `b`. The test also means that a prefix
// does not match.
bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, and a plain char above 0x7F can be
               // negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string currentDirectory() {
    char buf[PATH_MAX];
    // Falling back to "/" keeps the starting directory absolute, which resolve() relies on when it
    // puts it in front of relative paths.
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

}  // namespace

// One object plays all twelve roles, so the platform bundle is given *this once per role base.
// Those bases are private, so the conversion has to happen inside the class. The working directory
// is read from the process once, here; later changes stay in m_workingDirectory.
SimDesktop::SimDesktop()
    : m_platform{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this},
      m_workingDirectory(currentDirectory()),
      m_userTemp("/tmp") {}

// Defaulted here and not in the header, because destroying the unique_ptr<Window> entries needs
// the complete Window type, which the header merely declares.
SimDesktop::~SimDesktop() = default;

SimDesktop& SimDesktop::script(std::function<void()> action) {
    m_script.push_back(std::move(action));
    return *this;
}

// Work that a handler queues while this runs is drained too, since pumpOnce looks at the queues
// afresh on each turn.
void SimDesktop::settle() {
    while (pumpOnce()) {
    }
}

// ---- windows -----------------------------------------------------------------------

SimDesktop::Window* SimDesktop::find(WindowHandle h) {
    auto it = m_windows.find(h.value);
    return it == m_windows.end() ? nullptr : it->second.get();
}

const SimDesktop::Window* SimDesktop::find(WindowHandle h) const {
    auto it = m_windows.find(h.value);
    return it == m_windows.end() ? nullptr : it->second.get();
}

SimDesktop::Window& SimDesktop::require(WindowHandle h, const char* what) {
    Window* w = find(h);
    if (!w) throw SimScriptError(std::string("no such window: ") + what);
    return *w;
}

// Handles count up from 0x100 and are not reused, so a stale handle finds nothing instead of a
// newer window. The map owns the Window through a unique_ptr, so the returned reference survives
// later insertions. The window is not yet in m_zOrder; a caller that makes a top-level window adds
// it.
SimDesktop::Window& SimDesktop::newWindow() {
    auto w = std::make_unique<Window>();
    w->handle = WindowHandle{m_nextHandle++};
    Window& ref = *w;
    m_windows.emplace(ref.handle.value, std::move(w));
    return ref;
}

// Takes a window out together with its children and whatever still refers to it, then hands the
// foreground on. An unknown handle is ignored.
void SimDesktop::removeWindow(WindowHandle h) {
    Window* w = find(h);
    if (!w) return;
    // Walks a copy, because each child's own removal erases it from w->children.
    for (auto child : std::vector<WindowHandle>(w->children)) removeWindow(child);
    if (w->parent)
        if (Window* p = find(w->parent)) std::erase(p->children, h);
    std::erase(m_zOrder, h);
    // Timers, hotkeys and posted messages go with the window, so nothing queued is later
    // dispatched to a handle that no longer exists.
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == h; });
    std::erase_if(m_hotkeys, [&](const HotkeyRecord& r) { return r.window == h; });
    std::erase_if(m_posted, [&](const Posted& p) { return p.window == h; });
    // Both values are saved before the erase below destroys the Window that `w` points to.
    const bool wasForeground = m_foreground == h;
    const WindowHandle owner = w->owner;
    m_windows.erase(h.value);
    if (m_focus && !find(m_focus)) m_focus = {};
    if (wasForeground) {
        m_foreground = {};
        // The owner comes forward if it is on screen, as when a dialog closes over its parent.
        // Otherwise the frontmost remaining window that is shown takes over.
        if (owner && find(owner) && find(owner)->visible && !find(owner)->minimized)
            setForegroundWindow(owner);
        else
            pickNewForeground();
    }
}

// Searches front to back for a window that is visible and not minimized. With no candidate,
// foreground and focus both become empty.
void SimDesktop::pickNewForeground() {
    for (auto h : m_zOrder) {
        const Window* w = find(h);
        if (w && w->visible && !w->minimized && h != m_foreground) {
            // Must be followed by the return: setForegroundWindow reorders m_zOrder, which
            // invalidates the iterators of this loop.
            setForegroundWindow(h);
            return;
        }
    }
    m_foreground = {};
    m_focus = {};
}

// Compares whole titles without regard to case and searches front to back, so of two windows with
// the same title the front one is returned. Hidden and minimized windows are found as well.
WindowHandle SimDesktop::findWindow(const std::string& title) {
    for (auto h : m_zOrder) {
        const Window* w = find(h);
        if (w && equalsNoCase(w->title, title)) return h;
    }
    return {};
}

bool SimDesktop::markProgramWindow(WindowHandle window, const std::string& name) {
    Window* w = find(window);
    // Controls are refused because findProgramWindow searches m_zOrder, which holds top-level
    // windows.
    if (!w || w->kind == Window::Kind::control) return false;
    w->programMark = name;
    return true;
}

WindowHandle SimDesktop::findProgramWindow(const std::string& name) {
    for (auto h : m_zOrder) {
        const Window* w = find(h);
        // The emptiness test keeps unmarked windows from matching an empty name. Unlike titles,
        // marks are compared with case.
        if (w && !w->programMark.empty() && w->programMark == name) return h;
    }
    return {};
}

bool SimDesktop::setForegroundWindow(WindowHandle window) {
    Window* w = find(window);
    if (!w || w->kind == Window::Kind::control) return false;
    m_foreground = window;
    // Erasing before inserting moves the window to the front without a duplicate entry, also when
    // the caller has just inserted it, as openEditor does.
    std::erase(m_zOrder, window);
    m_zOrder.insert(m_zOrder.begin(), window);
    const Window* f = find(m_focus);
    // Focus stays where it is when it is already on this window or on a direct child, so bringing
    // a dialog forward again does not take focus from its edit field. Otherwise the window itself
    // gets it.
    if (!f || (m_focus != window && f->parent != window)) m_focus = window;
    return true;
}

// The result says whether the window exists, not whether it was visible before.
bool SimDesktop::showWindow(WindowHandle window, platform::ShowCommand command) {
    Window* w = find(window);
    if (!w) return false;
    switch (command) {
        case platform::ShowCommand::minimize:
            w->minimized = true;
            // A minimized window still counts as visible; code that wants a window on screen has
            // to test both flags.
            w->visible = true;
            if (m_foreground == window) {
                m_foreground = {};
                pickNewForeground();
            }
            break;
        case platform::ShowCommand::showNormal:
        case platform::ShowCommand::restore:
            w->minimized = false;
            w->visible = true;
            setForegroundWindow(window);
            break;
        case platform::ShowCommand::hide:
            w->visible = false;
            if (m_foreground == window) {
                m_foreground = {};
                pickNewForeground();
            }
            break;
    }
    return true;
}

bool SimDesktop::isWindow(WindowHandle window) {
    return find(window) != nullptr;
}

bool SimDesktop::setWindowText(WindowHandle window, const std::string& text) {
    Window* w = find(window);
    if (!w) return false;
    // A multi-line edit keeps its text in the edit model. For other windows, single-line controls
    // included, the title field holds the text. getWindowText makes the same choice.
    if (w->isMultiLineEdit())
        w->edit.setText(text);
    else
        w->title = text;
    return true;
}

std::string SimDesktop::getWindowText(WindowHandle window) {
    const Window* w = find(window);
    if (!w) return {};
    return w->isMultiLineEdit() ? w->edit.text() : w->title;
}

bool SimDesktop::setFocus(WindowHandle window) {
    if (!find(window)) return false;
    // Moves the focus alone; foreground and z-order stay as they were.
    m_focus = window;
    return true;
}

platform::Rect SimDesktop::getWindowRect(WindowHandle window) {
    const Window* w = find(window);
    return w ? w->rect : platform::Rect{};
}

platform::Point SimDesktop::screenToClient(WindowHandle window, platform::Point screen) {
    const Window* w = find(window);
    // An unknown window leaves the point unchanged. With a client origin of (100, 80), the screen
    // point (130, 95) becomes (30, 15).
    if (!w) return screen;
    const auto origin = w->clientOrigin();
    return {screen.x - origin.x, screen.y - origin.y};
}

bool SimDesktop::setIcon(WindowHandle window, int iconId, bool big) {
    Window* w = find(window);
    // Icon ids other than 128 and 129 are refused, and the window keeps the icon it had.
    if (!w || (iconId != 128 && iconId != 129)) return false;
    (big ? w->bigIcon : w->smallIcon) = iconId;
    return true;
}

bool SimDesktop::appendSystemMenuItem(WindowHandle window, unsigned commandId, const std::string& text) {
    Window* w = find(window);
    if (!w || w->kind != Window::Kind::dialog) return false;
    // Adds two entries, a separator and the item. The separator gets id 0 so that systemMenu and
    // systemMenuIds stay parallel, index for index; the resize below brings the check marks to the
    // same length.
    w->systemMenu.push_back("-");
    w->systemMenuIds.push_back(0);
    w->systemMenu.push_back(text);
    w->systemMenuIds.push_back(commandId);
    w->systemMenuChecks.resize(w->systemMenu.size(), false);
    return true;
}

bool SimDesktop::appendSystemSubmenu(WindowHandle window, const std::string& text,
                                     const std::vector<platform::MenuEntry>& entries) {
    Window* w = find(window);
    if (!w || w->kind != Window::Kind::dialog) return false;
    w->systemMenu.push_back("-");
    w->systemMenuIds.push_back(0);
    w->systemMenu.push_back(text);
    // The submenu's heading has id 0 because it is no command. Its commands go into the separate
    // submenu lists, which are parallel to one another.
    w->systemMenuIds.push_back(0);
    // A std::function, since the lambda has to call itself for nested entries. Each level adds its
    // text to the prefix: "Automatic" under the heading "Dictionary" is stored as "Dictionary >
    // Automatic". Entries with neither children nor a command id leave no path.
    std::function<void(const std::string&, const std::vector<platform::MenuEntry>&)> flatten =
        [&](const std::string& prefix, const std::vector<platform::MenuEntry>& list) {
            for (const auto& e : list) {
                if (!e.entries.empty()) {
                    flatten(prefix + e.text + " > ", e.entries);
                } else if (e.commandId != 0) {
                    w->submenuPaths.push_back(prefix + e.text);
                    w->submenuIds.push_back(e.commandId);
                    w->submenuChecks.push_back(e.checked);
                }
            }
        };
    flatten(text + " > ", entries);
    return true;
}

bool SimDesktop::checkSystemMenuItem(WindowHandle window, unsigned commandId, bool checked) {
    Window* w = find(window);
    if (!w) return false;
    bool found = false;
    // Goes through the whole list without stopping at a match, so a command that appears in
    // several places gets the same mark everywhere. No test for id 0 is needed here, because
    // appendSystemSubmenu stores no such id.
    for (std::size_t i = 0; i < w->submenuIds.size(); ++i)
        if (w->submenuIds[i] == commandId) {
            w->submenuChecks[i] = checked;
            found = true;
        }
    // appendSystemSubmenu adds menu entries without check marks, so the marks may be shorter than
    // the menu until this line.
    w->systemMenuChecks.resize(w->systemMenu.size(), false);
    for (std::size_t i = 0; i < w->systemMenuIds.size(); ++i)
        if (commandId != 0 && w->systemMenuIds[i] == commandId) {
            w->systemMenuChecks[i] = checked;
            found = true;
        }
    return found;
}

// ---- other programs --------------------------------------------------------------

SimEditor& SimDesktop::openEditor(const std::string& title, const std::string& text) {
    auto editor = std::make_unique<SimEditor>();
    Window& w = newWindow();
    w.kind = Window::Kind::editor;
    w.title = title;
    w.visible = true;
    w.rect = {400, 300, 1000, 800};
    // The window keeps a plain pointer, while m_editors owns the editor. Moving the unique_ptr
    // there leaves the object at its address, so this pointer and the returned reference stay
    // valid as more editors open, and the editor outlives its window.
    w.editor = editor.get();
    editor->m_handle = w.handle;
    editor->setText(text);
    m_zOrder.insert(m_zOrder.begin(), w.handle);
    setForegroundWindow(w.handle);
    m_editors.push_back(std::move(editor));
    return *m_editors.back();
}

void SimDesktop::closeWindow(WindowHandle window) {
    const Window* w = find(window);
    if (!w) throw SimScriptError("closeWindow: no such window");
    // The program's dialogs are closed by user actions such as clickCaptionClose, so that their
    // own closing code runs; removing them here would bypass it.
    if (w->kind == Window::Kind::dialog || w->kind == Window::Kind::control)
        throw SimScriptError(
            "closeWindow is for other programs' windows; the program's close through the user");
    removeWindow(window);
}

WindowHandle SimDesktop::openForeignWindow(const std::string& title, bool minimized) {
    Window& w = newWindow();
    w.kind = Window::Kind::foreign;
    w.title = title;
    w.visible = true;
    w.minimized = minimized;
    w.rect = {50, 50, 450, 350};
    // A minimized window also enters at the front of the z-order, so findWindow meets it first,
    // but it does not become the foreground window.
    m_zOrder.insert(m_zOrder.begin(), w.handle);
    if (!minimized) setForegroundWindow(w.handle);
    return w.handle;
}

void SimDesktop::activate(WindowHandle window) {
    Window& w = require(window, "activate");
    w.minimized = false;
    w.visible = true;
    setForegroundWindow(window);
}

bool SimDesktop::isMinimized(WindowHandle window) const {
    const Window* w = find(window);
    return w && w->minimized;
}

bool SimDesktop::isVisible(WindowHandle window) const {
    const Window* w = find(window);
    return w && w->visible;
}

bool SimDesktop::isEnabled(WindowHandle window) const {
    const Window* w = find(window);
    return w && w->enabled;
}

std::string SimDesktop::titleOf(WindowHandle window) const {
    const Window* w = find(window);
    return w ? w->title : std::string();
}

const std::vector<std::string>& SimDesktop::systemMenuItems(WindowHandle window) const {
    // The function returns a reference, so the empty result must outlive the call.
    static const std::vector<std::string> none;
    const Window* w = find(window);
    return w ? w->systemMenu : none;
}

std::vector<std::string> SimDesktop::systemSubmenuItems(WindowHandle window) const {
    const Window* w = find(window);
    return w ? w->submenuPaths : std::vector<std::string>{};
}

bool SimDesktop::systemMenuChecked(const std::string& path, WindowHandle window) const {
    const Window* w = find(resolveDialog(window));
    if (!w) return false;
    // Submenu paths are searched before the top-level texts, and the first match decides.
    for (std::size_t i = 0; i < w->submenuPaths.size(); ++i)
        if (w->submenuPaths[i] == path) return w->submenuChecks[i];
    // Bounded by both lengths, because the marks can lag behind the menu after
    // appendSystemSubmenu.
    for (std::size_t i = 0; i < w->systemMenu.size() && i < w->systemMenuChecks.size(); ++i)
        if (w->systemMenu[i] == path) return w->systemMenuChecks[i];
    return false;
}

int SimDesktop::iconOf(WindowHandle window, bool big) const {
    const Window* w = find(window);
    return w ? (big ? w->bigIcon : w->smallIcon) : 0;
}

// ---- the program's thread --------------------------------------------------------

bool SimDesktop::pumpOnce() {
    // Other programs take their input first; they run beside the program's thread.
    if (!m_pendingInput.empty()) {
        const KeyEvent e = m_pendingInput.front();
        // Taken off the queue before delivery: handling it may queue more input or enter a nested
        // loop, which would otherwise deliver the same event again.
        m_pendingInput.pop_front();
        deliverInput(e);
        return true;
    }
    if (!m_posted.empty()) {
        const Posted p = m_posted.front();
        // Popped before dispatch for the same reason. A handler that opens a message box pumps
        // this queue again from inside sendMessage, and removing a window erases entries from it.
        m_posted.pop_front();
        sendMessage(p.window, p.message, p.wParam, p.lParam);
        return true;
    }
    return false;
}

void SimDesktop::runScriptAction(const char* waiting) {
    if (m_script.empty())
        throw SimScriptError(std::string("the program waits with nothing scripted: ") + waiting);
    // The action leaves the queue before it runs, because it may open a message box or dialog
    // whose loop takes the next action from the same queue.
    auto action = std::move(m_script.front());
    m_script.pop_front();
    action();
}

void SimDesktop::runModalLoop(WindowHandle dialog, const std::function<bool()>& done) {
    // Built before the loop, so the error text still has the title if the dialog is gone by then.
    const std::string what = "modal loop of '" + titleOf(dialog) + "'";
    // The end condition is tested before each step, so no further message or action is consumed
    // once the dialog is done. Script actions run one at a time, after the queues are empty.
    while (!done()) {
        if (pumpOnce()) continue;
        runScriptAction(what.c_str());
    }
}

// Runs the handler on the caller's stack, ahead of anything posted. A window's sink takes
// precedence over a viewer; a window with neither ignores the message and yields 0, as does an
// unknown handle.
LResult SimDesktop::sendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    Window* w = find(window);
    if (!w) return 0;
    if (w->sink) return w->sink->handleMessage(message, wParam, lParam);
    if (w->viewer) handleViewerMessage(*w->viewer, message, wParam, lParam);
    return 0;
}

bool SimDesktop::postMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    if (!find(window)) return false;
    m_posted.push_back({window, message, wParam, lParam});
    return true;
}

// ---- timers and clock ------------------------------------------------------------

bool SimDesktop::setTimer(WindowHandle window, unsigned id, unsigned ms) {
    if (!find(window)) return false;
    // A window has at most one timer per id; setting it again replaces the old one. At clock 1000,
    // a period of 250 is first due at 1250.
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    // A restart begins a new period: a firing of the old one still queued is dropped.
    std::erase_if(m_posted, [&](const Posted& p) {
        return p.window == window && p.message == platform::msg::timer && p.wParam == id;
    });
    m_timers.push_back({window, id, ms, m_clock + ms});
    return true;
}

bool SimDesktop::killTimer(WindowHandle window, unsigned id) {
    // Only the timer itself goes. A firing already in m_posted stays there and is still delivered,
    // as with KillTimer on Windows.
    return std::erase_if(m_timers, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

bool SimDesktop::timerRunning(WindowHandle window, unsigned id) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.window == window && t.id == id; });
}

// Moves virtual time forward, stopping at each timer that falls due on the way. Firings are merely
// queued; a later pumpOnce delivers them. Example: a 100 ms timer set at 0 and an advance of 250
// give due times 100 and 200, one queued message, a next due time of 300 and a clock of 250.
void SimDesktop::advanceClock(std::uint64_t ms) {
    const std::uint64_t target = m_clock + ms;
    while (true) {
        // Searched anew each turn, since the due time of the timer just handled has moved. Of
        // timers due at the same moment, the one set first wins.
        auto due = std::min_element(m_timers.begin(), m_timers.end(),
                                    [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (due == m_timers.end() || due->due > target) break;
        m_clock = due->due;
        const bool queued = std::any_of(m_posted.begin(), m_posted.end(), [&](const Posted& p) {
            return p.window == due->window && p.message == platform::msg::timer && p.wParam == due->id;
        });
        // WM_TIMER is not queued twice for one timer.
        if (!queued) m_posted.push_back({due->window, platform::msg::timer, due->id, 0});
        // The minimum of 1 makes a timer with interval 0 advance too; otherwise it would stay due
        // and this loop would not end.
        due->due += std::max(1u, due->interval);
    }
    m_clock = target;
    // Held keys are released after the timers, once the clock stands at its target.
    for (auto it = m_keyReleasesDue.begin(); it != m_keyReleasesDue.end();) {
        if (it->second > m_clock) {
            ++it;
            continue;
        }
        // Recorded with injected false, because the release is the user's own.
        m_keyEvents.push_back({it->first, static_cast<int>(mapVirtualKey(it->first)), true, false});
        m_keysDown.erase(it->first);
        it = m_keyReleasesDue.erase(it);
    }
}

// ---- message boxes ---------------------------------------------------------------

int SimDesktop::messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                           platform::MessageBoxType type) {
    m_boxes.push_back({owner, text, caption, type, 0});
    // Kept as an index, not a reference: another box opened during the loop can make m_boxes
    // reallocate.
    const std::size_t index = m_boxes.size() - 1;
    m_openBoxes.push_back(index);
    const std::string what = "message box \"" + text + "\"";
    // Answer 0 means the box is still open. Boxes can nest: an action run here may lead to a
    // second messageBox call, and the outer box returns after the inner one has.
    while (m_boxes[index].answer == 0) {
        if (pumpOnce()) continue;
        runScriptAction(what.c_str());
    }
    return m_boxes[index].answer;
}

const MessageBoxRecord& SimDesktop::openMessageBox() const {
    if (m_openBoxes.empty()) throw SimScriptError("no message box is open");
    // The reference points into m_boxes, so it holds until another box is opened.
    return m_boxes[m_openBoxes.back()];
}

void SimDesktop::answerMessageBox(int answer, const std::string& expectedText) {
    if (m_openBoxes.empty())
        throw SimScriptError("answerMessageBox: no message box is open (expected \"" + expectedText + "\")");
    MessageBoxRecord& box = m_boxes[m_openBoxes.back()];
    // The checks come before any change, so a wrong expectation throws with the box still open. An
    // empty expected text skips the comparison.
    if (!expectedText.empty() && box.text != expectedText)
        throw SimScriptError("answerMessageBox: the open box says \"" + box.text + "\", not \"" +
                             expectedText + "\"");
    if (box.type == platform::MessageBoxType::ok && answer != platform::kAnswerOk)
        throw SimScriptError("answerMessageBox: the box \"" + box.text + "\" has only an OK button");
    // This does not itself return to the program; the waiting loop in messageBox sees the answer
    // once the running action ends.
    box.answer = answer;
    m_openBoxes.pop_back();
}

// ---- shell and runtime -----------------------------------------------------------

bool SimDesktop::setStartAtSignIn(const std::string& name, const std::string& executable, bool on) {
    if (m_signInLocked) return false;
    if (on)
        m_signInEntries[name] = "\"" + executable + "\"";
    else
        m_signInEntries.erase(name);
    return true;
}

bool SimDesktop::shellOpen(const std::string& target) {
    // Only what the desktop can open counts: a web address or a file that exists.
    const bool web = target.find("://") != std::string::npos;
    if (web ? m_noBrowser : !fileExists(target)) return false;
    m_shellOpens.push_back(target);
    return true;
}

namespace {

std::string resolve(const std::string& cwd, const std::string& path) {
    // An empty path stays empty, so the stat that follows fails. Joined to the directory, it would
    // wrongly name the directory itself.
    if (path.empty() || path.front() == '/') return path;
    return cwd + "/" + path;
}

}  // namespace

bool SimDesktop::fileExists(const std::string& path) {
    struct stat st {};
    // True for directories as well as for files.
    return ::stat(resolve(m_workingDirectory, path).c_str(), &st) == 0;
}

bool SimDesktop::setWorkingDirectory(const std::string& path) {
    std::string full = resolve(m_workingDirectory, path);
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    // Stored absolute and without trailing slashes, "/tmp/sub/" as "/tmp/sub", while the root "/"
    // is kept. On failure the old directory remains. The test process's own directory does not
    // change.
    m_workingDirectory = full;
    return true;
}

int SimDesktop::runConsoleCommand(const std::string& commandLine) {
    // Recorded first, so the list also holds commands that go to a custom runner or fail to start.
    m_consoleCommands.push_back(commandLine);
    if (m_duringConsole) {
        auto action = std::move(m_duringConsole);
        // Cleared before the action runs, which makes it a one-shot: a console command started by
        // the action does not trigger it again, and the action may set a new one. The explicit
        // null is needed because a moved-from std::function has an unspecified value.
        m_duringConsole = nullptr;
        action();
    }
    if (m_consoleRunner) return m_consoleRunner(commandLine, m_workingDirectory);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The child changes its own directory and leaves the parent's alone. It ends with _exit,
        // so that exit handlers and buffered output inherited from the test process are not run or
        // written twice. 127 is the shell's usual status for a command that could not be run.
        if (chdir(m_workingDirectory.c_str()) != 0) _exit(127);
        execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt waitpid and give a negative result, so the wait is repeated.
    while (waitpid(pid, &status, 0) < 0) {
    }
    // Follows the shell's convention: exit status 3 gives 3, and death by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string SimDesktop::settingsPathFor(const std::string& besideExecutable) {
    return m_installedSettingsPath.empty() ? besideExecutable : m_installedSettingsPath;
}

}  // namespace sim
