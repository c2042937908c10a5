#include "platform/win32/win32_windows.h"

#include "platform/win32/win32_text.h"

namespace win32desk {

WindowHandle Win32Windows::findWindow(const std::string& title) {
    return toHandle(FindWindowA(nullptr, toAnsi(title).c_str()));
}

namespace {

// A window property of the program's own; its name goes into the global atom table, so
// every process on the desktop can read it from the window.
std::string programProperty(const std::string& name) {
    return "SpellProgramInstance:" + name;
}

struct ProgramSearch {
    std::string property;
    HWND found = nullptr;
};

BOOL CALLBACK findMarked(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<ProgramSearch*>(data);
    if (!GetPropA(hwnd, search->property.c_str())) return TRUE;
    search->found = hwnd;
    return FALSE;
}

}  // namespace

bool Win32Windows::markProgramWindow(WindowHandle window, const std::string& name) {
    const HWND hwnd = toHwnd(window);
    // The value only needs to be non-null; the window's end removes nothing the system needs.
    return IsWindow(hwnd) && SetPropA(hwnd, programProperty(name).c_str(), reinterpret_cast<HANDLE>(1));
}

WindowHandle Win32Windows::findProgramWindow(const std::string& name) {
    ProgramSearch search{programProperty(name)};
    EnumWindows(&findMarked, reinterpret_cast<LPARAM>(&search));
    return toHandle(search.found);
}

WindowHandle Win32Windows::getForegroundWindow() {
    return toHandle(GetForegroundWindow());
}

namespace {

// Another program's window becomes active only once its own thread gets to it, and Wine drops
// the keys that arrive before (Windows queues them for the new foreground thread): wait, a
// bounded time, until the window is active with a focus to type into.
bool waitUntilActive(HWND hwnd) {
    const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    if (!thread || thread == GetCurrentThreadId()) return true;
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    // Bounded by time, not by tries: a short pause keeps the paste prompt where the window
    // is quick, and Sleep(1) may last a whole scheduler tick on Windows.
    constexpr ULONGLONG kBoundMs = 1000;
    const ULONGLONG deadline = GetTickCount64() + kBoundMs;
    for (;;) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (GetGUIThreadInfo(thread, &info) && info.hwndActive == root && info.hwndFocus) return true;
        if (!IsWindow(hwnd) || GetTickCount64() >= deadline) return false;
        Sleep(1);
    }
}

}  // namespace

namespace {

Win32Core* deferringCore = nullptr;

void CALLBACK activateDeferred(HWND, UINT, UINT_PTR, DWORD) {
    if (deferringCore) deferringCore->activateDeferredNow();
}

}  // namespace

bool Win32Windows::setForegroundWindow(WindowHandle window) {
    const HWND hwnd = toHwnd(window);
    m_core.dropDeferredActivation();
    if (!IsWindow(hwnd)) return false;
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
        if (GetForegroundWindow() == GetAncestor(hwnd, GA_ROOT)) return true;
        // One of the program's own windows: no key is typed into it next, and an activation
        // the next request supersedes (a text without misspellings gives the front back at
        // once) costs Wine two round trips through the window manager for nothing. A dialog
        // or message box shown meanwhile brings itself forward and drops it.
        deferringCore = &m_core;
        m_core.deferredActivation = hwnd;
        m_core.deferredTimer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &activateDeferred);
        if (m_core.deferredTimer) return true;
        m_core.deferredActivation = nullptr;
    } else if (GetForegroundWindow() == GetAncestor(hwnd, GA_ROOT)) {
        return waitUntilActive(hwnd);
    }
    return bringToFront(hwnd) && waitUntilActive(hwnd);
}

bool bringToFront(HWND hwnd) {
    if (SetForegroundWindow(hwnd)) return true;
    // Windows lets only the foreground process move the foreground (after a console window
    // of another process, for one). Sharing the foreground thread's input state lifts that.
    const HWND current = GetForegroundWindow();
    const DWORD foregroundThread = current ? GetWindowThreadProcessId(current, nullptr) : 0;
    const DWORD self = GetCurrentThreadId();
    const bool attached =
        foregroundThread && foregroundThread != self && AttachThreadInput(self, foregroundThread, TRUE);
    const BOOL moved = SetForegroundWindow(hwnd);
    BringWindowToTop(hwnd);
    if (attached) AttachThreadInput(self, foregroundThread, FALSE);
    return moved != FALSE;
}

bool Win32Windows::showWindow(WindowHandle window, platform::ShowCommand command) {
    const HWND hwnd = toHwnd(window);
    if (!IsWindow(hwnd)) return false;
    const bool away = command == platform::ShowCommand::minimize || command == platform::ShowCommand::hide;
    // Minimized or hidden now, it is no longer to be brought to the front afterwards.
    if (away && m_core.deferredActivation == hwnd) m_core.dropDeferredActivation();
    // Already down and not in front: Wine would still pass the request through the window
    // manager.
    if (command == platform::ShowCommand::minimize && IsIconic(hwnd) && GetForegroundWindow() != hwnd)
        return true;
    ShowWindow(hwnd, static_cast<int>(command));
    return true;
}

bool Win32Windows::isWindow(WindowHandle window) {
    return window && IsWindow(toHwnd(window));
}

bool Win32Windows::setWindowText(WindowHandle window, const std::string& text) {
    const HWND hwnd = toHwnd(window);
    if (!IsWindow(hwnd)) return false;
    m_core.forgetEdit(hwnd);
    // The wide form keeps text beyond the ANSI code page (a checked word, the text under
    // check) whole; the program's windows are all wide.
    return SetWindowTextW(hwnd, toWide(text).c_str()) != FALSE;
}

std::string Win32Windows::getWindowText(WindowHandle window) {
    return windowTextUtf8(toHwnd(window));
}

bool Win32Windows::setFocus(WindowHandle window) {
    const HWND hwnd = toHwnd(window);
    if (!IsWindow(hwnd)) return false;
    SetFocus(hwnd);
    // A dialog shown later gives the focus back to what the program chose while it was hidden.
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    if (DialogRecord* d = m_core.dialog(root); d && !IsWindowVisible(root)) d->pendingFocus = hwnd;
    return true;
}

platform::Rect Win32Windows::getWindowRect(WindowHandle window) {
    RECT r{};
    if (!GetWindowRect(toHwnd(window), &r)) return {};
    return {r.left, r.top, r.right, r.bottom};
}

platform::Point Win32Windows::screenToClient(WindowHandle window, platform::Point screen) {
    POINT p{screen.x, screen.y};
    if (!ScreenToClient(toHwnd(window), &p)) return screen;
    return {p.x, p.y};
}

bool Win32Windows::setIcon(WindowHandle window, int iconId, bool big) {
    const HWND hwnd = toHwnd(window);
    if (!IsWindow(hwnd)) return false;
    HICON icon = nullptr;
    if (big)
        icon = LoadIconA(m_core.instance, MAKEINTRESOURCEA(iconId));
    else
        // The small icon at the size the caption shows, not the big one scaled down.
        icon = static_cast<HICON>(LoadImageA(m_core.instance, MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                             LR_SHARED));
    if (!icon) return false;
    SendMessageA(hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    return true;
}

bool Win32Windows::appendSystemMenuItem(WindowHandle window, unsigned commandId, const std::string& text) {
    const HMENU menu = GetSystemMenu(toHwnd(window), FALSE);
    if (!menu) return false;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    return AppendMenuA(menu, MF_STRING, commandId, toAnsi(text).c_str()) != FALSE;
}

namespace {

HMENU buildSubmenu(const std::vector<platform::MenuEntry>& entries) {
    HMENU menu = CreatePopupMenu();
    for (const auto& e : entries) {
        if (!e.entries.empty())
            AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(buildSubmenu(e.entries)),
                        toAnsi(e.text).c_str());
        else if (e.commandId == 0 && e.text.empty())
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | (e.checked ? MF_CHECKED : MF_UNCHECKED), e.commandId,
                        toAnsi(e.text).c_str());
    }
    return menu;
}

}  // namespace

bool Win32Windows::appendSystemSubmenu(WindowHandle window, const std::string& text,
                                       const std::vector<platform::MenuEntry>& entries) {
    const HMENU menu = GetSystemMenu(toHwnd(window), FALSE);
    if (!menu) return false;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    return AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(buildSubmenu(entries)),
                       toAnsi(text).c_str()) != FALSE;
}

bool Win32Windows::checkSystemMenuItem(WindowHandle window, unsigned commandId, bool checked) {
    const HMENU menu = GetSystemMenu(toHwnd(window), FALSE);
    if (!menu) return false;
    // By command, the search goes into the submenus too.
    return CheckMenuItem(menu, commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED)) !=
           static_cast<DWORD>(-1);
}

}  // namespace win32desk
